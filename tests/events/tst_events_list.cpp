/*
 * Tests the events list in two layers. Pure helpers decide upcoming versus history, group by
 * month, filter, and build card texts, chips and page args. EventsScreenState is then run against
 * the fake service through EventsFixture, covering load, counts, segments, filters, empty states,
 * failed loads and disposal during a load. A FakeClock fixed at 03:00Z on 15 March 2025 in Bangkok
 * is installed before each test, and setNow may switch the zone for a row.
 */
#include "app_services.h"
#include "core/clock.h"
#include "event_kinds.h"
#include "event_list.h"
#include "events_screen_state.h"
#include "i18n.h"
#include "support/fake_clock.h"

#include "events_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <QCoroTask>

#include "shorthands.h"
#include <stdexcept>

using namespace quillory::app;
using quillory::test::awaitTask;
using quillory::test::EventsFixture;
namespace fake = quillory::fake;

namespace {
// "Now" is 10:00 on 15 March 2025 in Bangkok (03:00 UTC), still the 14th in Bogota.
const QDateTime kNow = QDateTime::fromString(QStringLiteral("2025-03-15T03:00:00Z"), Qt::ISODate);

// Builds a minimal event with an id, the name "Event <id>" and a date. Entries in `more` are added
// or replace these, so callers can add a venue, tag, kind, endedAt or createdAt.
QVariantMap ev(const QString &id, const QVariant &date, const QVariantMap &more = {})
{
    QVariantMap e{{"id", id}, {"name", "Event " + id}, {"date", date}};
    for (auto it = more.begin(); it != more.end(); ++it)
        e.insert(it.key(), it.value());
    return e;
}

EventRecord rec(const QVariantMap &map)
{
    return EventRecord::fromMap(map);
}

// The maps go through a JSON array, so they take the same parse path as data from the server.
QList<EventRecord> recs(const QVariantList &maps)
{
    return eventRecords(QJsonArray::fromVariantList(maps));
}

// Flattens groups into "groupKey:eventId" strings in group order, then event order, so one
// comparison checks both grouping and ordering.
QStringList ids(const QList<EventGroup> &groups)
{
    QStringList out;
    for (const EventGroup &g : groups)
        for (const EventRecord &e : g.events)
            out << g.key + ":" + e.id;
    return out;
}
} // namespace

class TestEventsList : public QObject {
    Q_OBJECT

    quillory::test::FakeClock clock;
    // "Now" as the calendar rules read it, in `zone`.
    void setNow(const QByteArray &zone)
    {
        clock.setNow(kNow);
        clock.setTimeZone(QTimeZone(zone));
    }

private slots:
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }
    void init()
    {
        setNow("Asia/Bangkok");
        services().setClock(&clock);
    }
    void cleanup() { services().setClock(nullptr); }

    void upcomingTest_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QVariantMap>("event");
        QTest::addColumn<bool>("upcoming");
        const QVariant null = QVariant::fromValue(nullptr);
        // The date is checked as a day in the clock's zone. 17:30Z on the 14th is 00:30 on the
        // 15th in Bangkok, so it counts as today and is upcoming.
        QTest::newRow("yesterday, not ended") << "Asia/Bangkok" << ev("a", "2025-03-14T05:00:00.000Z") << false;
        QTest::newRow("today") << "Asia/Bangkok" << ev("a", "2025-03-15T05:00:00.000Z") << true;
        QTest::newRow("today, early morning") << "Asia/Bangkok" << ev("a", "2025-03-14T17:30:00Z") << true;
        // An endedAt moves an event to history even when its date is next week. A null endedAt
        // does not count as ended.
        QTest::newRow("ended next week") << "Asia/Bangkok"
                                         << ev("a", "2025-03-22T05:00:00.000Z", {{"endedAt", "2025-03-10T00:00:00Z"}})
                                         << false;
        // A null or unreadable date counts as upcoming.
        QTest::newRow("date null") << "Asia/Bangkok" << ev("a", null) << true;
        QTest::newRow("date unreadable") << "Asia/Bangkok" << ev("a", "soon") << true;
        QTest::newRow("endedAt null") << "Asia/Bangkok" << ev("a", "2025-03-20", {{"endedAt", null}}) << true;
        // 15 March, 05:00 UTC is noon in Bangkok but midnight in Bogota, where
        // today is still the 14th: upcoming there too.
        QTest::newRow("bogota: tomorrow") << "America/Bogota" << ev("a", "2025-03-15T05:00:00.000Z") << true;
        // 14 March, 17:00 UTC: noon in Bogota (today there), past midnight in Bangkok.
        QTest::newRow("bogota: today") << "America/Bogota" << ev("a", "2025-03-14T17:00:00.000Z") << true;
        // 17:00Z on 13 March is noon on the 13th in Bogota, a day before its today (the 14th), so
        // it is history.
        QTest::newRow("bogota: yesterday") << "America/Bogota" << ev("a", "2025-03-13T17:00:00.000Z") << false;
    }
    void upcomingTest()
    {
        QFETCH(QString, zone);
        QFETCH(QVariantMap, event);
        QFETCH(bool, upcoming);
        setNow(zone.toLatin1());
        QCOMPARE(isUpcomingEvent(rec(event)), upcoming);
    }

    void groupsAndOrder()
    {
        const QVariant null = QVariant::fromValue(nullptr);
        const QVariantList events{
            ev("apr", "2025-04-02T05:00:00.000Z"),
            ev("mar20", "2025-03-20T05:00:00.000Z"),
            ev("nodate-created", null, {{"createdAt", "2025-01-05T05:00:00.000Z"}}),
            ev("nodate", null),
            ev("feb", "2025-02-10T05:00:00.000Z"),
            ev("jan", "2025-01-09T05:00:00.000Z"),
            ev("mar1", "2025-03-01T05:00:00.000Z"),
        };
        // Upcoming groups run in ascending order. An undated event with createdAt goes into its
        // createdAt month. One without createdAt goes into the current month, ahead of that
        // month's dated events. mar1 is before today, so it appears only in history.
        QCOMPARE(ids(buildEventGroups(recs(events), true, {})),
            QStringList({"2025-01:nodate-created", "2025-03:nodate", "2025-03:mar20", "2025-04:apr"}));
        // History runs newest first, both across months and within them.
        QCOMPARE(ids(buildEventGroups(recs(events), false, {})),
            QStringList({"2025-03:mar1", "2025-02:feb", "2025-01:jan"}));
    }

    void filter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        // The filter is trimmed and matched case-insensitively against name, venue and tag. "
        // ClientA " matches the tag "clienta", "room" matches "Room 3", and a null tag matches
        // nothing. A blank filter shows everything.
        QTest::newRow("tag only") << "  ClientA " << QStringList{"2025-03:b"};
        QTest::newRow("venue") << "room" << QStringList{"2025-03:a"};
        QTest::newRow("name") << "EVENT C" << QStringList{"2025-04:c"};
        QTest::newRow("none") << "zzz" << QStringList{};
        QTest::newRow("blank") << "   " << QStringList{"2025-03:a", "2025-03:b", "2025-04:c"};
    }
    void filter()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        const QVariantList events{
            ev("a", "2025-03-16T05:00:00.000Z", {{"venue", "Room 3"}, {"tag", QVariant::fromValue(nullptr)}}),
            ev("b", "2025-03-17T05:00:00.000Z", {{"tag", "clienta"}}),
            ev("c", "2025-04-17T05:00:00.000Z"),
        };
        QCOMPARE(ids(buildEventGroups(recs(events), true, filter)), shown);
    }

    void cardTexts()
    {
        const QVariant null = QVariant::fromValue(nullptr);
        // With no date and no venue the line is "No date". With a venue only, it shows the venue.
        // With both, they are joined by " · ".
        QCOMPARE(eventDateLine(rec(ev("a", null)), "en"), QStringLiteral("No date"));
        QCOMPARE(eventDateLine(rec(ev("a", null, {{"venue", "Hall"}})), "en"), QStringLiteral("Hall"));
        QCOMPARE(eventDateLine(rec(ev("a", "2025-03-15T05:00:00.000Z", {{"venue", "Hall"}})), "en"),
            QStringLiteral("15 Mar 2025 · Hall"));

        auto styles = [](const QVariantList &chips) {
            QStringList out;
            for (const QVariant &c : chips)
                out << c.toMap().value("style").toString() + "/" + c.toMap().value("icon").toString();
            return out;
        };
        // The kind chip always comes first with that kind's icon. An interview with no sessions
        // adds a warn chip. One session adds an accent mic chip, and viewer access adds a share
        // chip.
        QCOMPARE(styles(eventCardChips(rec(ev("a", null, {{"kind", "INTERVIEW"}})))),
            QStringList({"kind/record_voice_over_outlined", "warn/mic_off_outlined"}));
        QCOMPARE(styles(eventCardChips(
                     rec(ev("a", null, {{"kind", "MEETING"}, {"sessionCount", 1}, {"access", "viewer"}})))),
            QStringList({"kind/groups_outlined", "accent/mic", "accent/share_outlined"}));
        // With no kind, the chip uses the EVENT icon. With three sessions, a summary map (even an
        // empty one) and endedAt, the chips are warn mic_none, accent auto_awesome and plain flag.
        const QVariantList chips = eventCardChips(
            rec(ev("a", null, {{"sessionCount", 3}, {"summary", QVariantMap{}}, {"endedAt", "2025-03-01T00:00:00Z"}})));
        QCOMPARE(styles(chips),
            QStringList({"kind/event_outlined", "warn/mic_none", "accent/auto_awesome", "plain/flag_outlined"}));
        // The sessions chip text is the sessions_n string with n = 3.
        QCOMPARE(chips.at(1).toMap().value("text").toString(), quillory::app::tr("sessions_n", {{"n", 3}}));
    }

    void eventPage_data()
    {
        QTest::addColumn<QVariantMap>("map");
        QTest::addColumn<QVariantMap>("args");
        // When kind is absent, the kind is read from eventKind, and INTERVIEW gives single true.
        // If both are present, kind wins, so STUDY gives false. A missing name becomes "".
        QTest::newRow("task with eventKind") << QVariantMap{{"id", "e1"}, {"name", "Pitch"}, {"eventKind", "INTERVIEW"}}
                                             << QVariantMap{{"id", "e1"}, {"name", "Pitch"}, {"single", true}};
        QTest::newRow("kind wins") << QVariantMap{{"id", "e1"}, {"kind", "STUDY"}, {"eventKind", "MEETING"}}
                                   << QVariantMap{{"id", "e1"}, {"name", ""}, {"single", false}};
        QTest::newRow("no kind") << QVariantMap{{"id", "e2"}, {"name", "X"}}
                                 << QVariantMap{{"id", "e2"}, {"name", "X"}, {"single", false}};
    }
    void eventPage()
    {
        QFETCH(QVariantMap, map);
        QFETCH(QVariantMap, args);
        QCOMPARE(eventPageArgs(map), args);
    }

    void screenCountsAndEmptyStates()
    {
        // Event a (the 16th) is upcoming; b and c (1st and 2nd March) are history.
        EventsFixture fx(&clock);
        fx.service.addEvent(QJsonObject::fromVariantMap(ev("a", "2025-03-16T05:00:00.000Z", {{"tag", "clienta"}})));
        fx.service.addEvent(QJsonObject::fromVariantMap(ev("b", "2025-03-01T05:00:00.000Z")));
        fx.service.addEvent(QJsonObject::fromVariantMap(ev("c", "2025-03-02T05:00:00.000Z")));
        EventsScreenState state;
        // The tester checks model consistency on every change and fails the test through QtTest.
        QAbstractItemModelTester tester(state.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The status is Loading before load has ever run.
        QCOMPARE(state.status(), quillory::app::EventsScreenState::Loading);
        awaitTask(state.load());
        const auto sent = fx.service.requests("GET", "/api/events");
        QCOMPARE(sent.size(), 1);
        // The request carries the bearer token from the fixture's sign-in.
        QVERIFY(sent.first().header("Authorization").startsWith("Bearer "));
        QCOMPARE(state.status(), quillory::app::EventsScreenState::List);
        QCOMPARE(state.totalCount(), 3);
        QCOMPARE(state.upcomingCount(), 1);
        QCOMPARE(state.historyCount(), 2);
        // The upcoming segment is shown by default: a "March 2025" header with count 1, then a's
        // card with day 16 and tag clienta.
        QCOMPARE(state.model()->rowCount(), 2); // header + card
        QCOMPARE(
            state.model()->index(0).data(EventsListModel::GroupLabelRole).toString(), QStringLiteral("March 2025"));
        QCOMPARE(state.model()->index(0).data(EventsListModel::GroupCountRole).toInt(), 1);
        QCOMPARE(state.model()->index(1).data(EventsListModel::DayRole).toInt(), 16);
        QCOMPARE(state.model()->index(1).data(EventsListModel::TagRole).toString(), QStringLiteral("clienta"));

        // The tag match is case-insensitive, so the rows stay the same. With no match, emptyKey is
        // search_none, but the segment counts stay 1 and 2 because counts ignore the filter.
        state.setFilter(QStringLiteral("CLIENTA"));
        QCOMPARE(state.model()->rowCount(), 2);
        state.setFilter(QStringLiteral("nothing like it"));
        QCOMPARE(state.emptyKey(), QStringLiteral("search_none"));
        QCOMPARE(state.upcomingCount(), 1);
        QCOMPARE(state.historyCount(), 2);
        state.setSegment(QStringLiteral("history"));
        QCOMPARE(state.emptyKey(), QStringLiteral("search_none"));
        // Clearing the filter in history gives 3 rows: one March header plus b and c.
        state.setFilter({});
        QCOMPARE(state.emptyKey(), QString());
        QCOMPARE(state.model()->rowCount(), 3);

        // A reload keeps the segment and the filter.
        state.setFilter(QStringLiteral("event"));
        awaitTask(state.load());
        QCOMPARE(state.segment(), QStringLiteral("history"));
        QCOMPARE(state.filter(), QStringLiteral("event"));
    }

    void emptySegments()
    {
        EventsFixture fx(&clock);
        EventsScreenState state;
        awaitTask(state.load());
        // No events at all gives Empty. One old event gives List, but the upcoming segment has
        // nothing, so its empty key is upcoming_none while history has none.
        QCOMPARE(state.status(), quillory::app::EventsScreenState::Empty);
        fx.service.addEvent(QJsonObject::fromVariantMap(ev("old", "2024-01-01T05:00:00.000Z")));
        awaitTask(state.load());
        QCOMPARE(state.status(), quillory::app::EventsScreenState::List);
        QCOMPARE(state.emptyKey(), QStringLiteral("upcoming_none"));
        state.setSegment(QStringLiteral("history"));
        QCOMPARE(state.emptyKey(), QString());
    }

    void failedLoads()
    {
        EventsFixture fx(&clock);
        fx.service.addEvent(QJsonObject::fromVariantMap(ev("a", "2025-03-16T05:00:00.000Z")));
        EventsScreenState state;
        fx.service.failNext("GET", "/api/events", 1, 500);
        // The first load fails with 500 and gives Error with the standard error text. The next
        // load succeeds and clears the error.
        awaitTask(state.load());
        QCOMPARE(state.status(), quillory::app::EventsScreenState::Error);
        QCOMPARE(state.error(), errText(ApiError(500, QStringLiteral("server_error"))));
        awaitTask(state.load());
        QCOMPARE(state.status(), quillory::app::EventsScreenState::List);
        QVERIFY(state.error().isEmpty());
        // A failed load after a successful one keeps List and the earlier data (1 event, 2 rows).
        // Three loads make exactly three GETs, one each.
        fx.service.failNext("GET", "/api/events", 1, 503);
        awaitTask(state.load());
        QCOMPARE(state.status(), quillory::app::EventsScreenState::List);
        QCOMPARE(state.totalCount(), 1);
        QCOMPARE(state.model()->rowCount(), 2);
        QCOMPARE(fx.service.requests("GET", "/api/events").size(), 3);
    }

    void resultAfterDisposalIsDropped()
    {
        EventsFixture fx(&clock);
        // The 200 ms delay keeps the request pending long enough to destroy the state during it.
        fx.service.script("GET", "/api/events", fake::Step::delay(200));
        auto state = std::make_unique<EventsScreenState>();
        QSignalSpy finished(state.get(), &EventsScreenState::loadFinished);
        auto pending = state->load();
        // Waits until the request has reached the service, so the disposal below happens while the
        // request is in flight.
        QVERIFY(fx.service.waitForRequestsOnLoop("GET", "/api/events", 1));
        // The state is destroyed while the task is still pending. When the task completes, no
        // loadFinished is emitted.
        state.reset();
        awaitTask(std::move(pending));
        QCOMPARE(finished.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestEventsList)
#include "tst_events_list.moc"
