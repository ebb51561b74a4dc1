/*
 * Tests EventFormState, which fills from an existing event or a prefill, validates, and submits a
 * request body. The pure tests swap in a recording Saver so submit never touches the network.
 * Others use EventsFixture, so submit reaches the fake service, and then inspect the POST or PUT
 * it received. A FakeClock fixed at 2025-03-15T03:00Z is installed before each test, which makes
 * "today" and the noon-UTC date in every body predictable. The rows cover trimming, defaults,
 * prefills, editing, the picker range, blank-name validation and a failed save followed by a
 * retry.
 */
#include "app_services.h"
#include "core/clock.h"
#include "event_form_state.h"
#include "i18n.h"
#include "support/fake_clock.h"

#include "events_fixture.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <QCoroTask>

#include "shorthands.h"
#include <stdexcept>

using namespace quillory::app;
using quillory::test::awaitTask;
using quillory::test::EventsFixture;

namespace {
// 03:00 UTC on 15 March is 10:00 on the 15th in Bangkok but 22:00 on the 14th in Bogota.
const QDateTime kNow = QDateTime::fromString(QStringLiteral("2025-03-15T03:00:00Z"), Qt::ISODate);
// Passing a null QVariant to init means there is no existing event, which puts the form in create
// mode.
const QVariant kNull = QVariant::fromValue(nullptr);

// Records what the test saver received: how many times it was called, the id (empty when creating)
// and the body.
struct Sent {
    int calls = 0;
    std::optional<QString> id;
    QJsonObject body;
};
} // namespace

class TestEventForm : public QObject {
    Q_OBJECT

    quillory::test::FakeClock clock;
    // "Now" as the calendar rules read it, in `zone`.
    void setNow(const QByteArray &zone)
    {
        // Both the time and the zone are set. Rows may change the zone after init, and the
        // installed clock sees the change because it is the same object.
        clock.setNow(kNow);
        clock.setTimeZone(QTimeZone(zone));
    }

private slots:
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }
    void init()
    {
        // Bangkok is the default zone, so "today" is the 15th unless a row changes it.
        setNow("Asia/Bangkok");
        services().setClock(&clock);
    }
    void cleanup() { services().setClock(nullptr); }

    void bodyInZones_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("date");
        QTest::newRow("bangkok") << "Asia/Bangkok"
                                 << "2025-03-15T05:00:00.000Z";
        QTest::newRow("bogota") << "America/Bogota"
                                << "2025-03-15T17:00:00.000Z";
    }
    void bodyInZones()
    {
        QFETCH(QString, zone);
        QFETCH(QString, date);
        setNow(zone.toLatin1());
        // Name and tag are trimmed, and a blank venue becomes "". The date is noon of 15 March in
        // the clock's zone, written as UTC: 12:00 in Bangkok is 05:00Z and 12:00 in Bogota is
        // 17:00Z.
        const QJsonObject body
            = EventFormState::buildBody(" Kickoff ", "  ", " q2 ", QDate(2025, 3, 15), QStringLiteral("MEETING"));
        const QJsonObject expected{
            {"name", "Kickoff"}, {"venue", ""}, {"tag", "q2"}, {"date", date}, {"kind", "MEETING"}};
        QCOMPARE(body, expected);
    }

    void createDefaults()
    {
        // The fixture gets the same fake clock, so its services run on the same fixed time.
        EventsFixture fx(&clock);
        EventFormState form;
        // In create mode the kind defaults to EVENT, the day defaults to today in Bangkok (the
        // 15th), nothing is heard, and the name field takes focus.
        form.init(kNull);
        QVERIFY(!form.editing());
        QCOMPARE(form.kind(), QStringLiteral("EVENT"));
        QCOMPARE(form.dayText(), QStringLiteral("2025-03-15"));
        QVERIFY(form.heard().isEmpty());
        QVERIFY(form.focusName());
        form.setName(QStringLiteral("Standup"));
        QSignalSpy saved(&form, &EventFormState::saved);
        // No saver is set here, and submit reaches the fake service as exactly one POST. The
        // returned record carries the id assigned by the service.
        const auto record = awaitTask(form.submit());
        QVERIFY(record);
        QCOMPARE(saved.count(), 1);
        const auto sent = fx.service.requests("POST", "/api/events");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json(),
            (QJsonObject{{"name", "Standup"}, {"venue", ""}, {"tag", ""}, {"date", "2025-03-15T05:00:00.000Z"},
                {"kind", "EVENT"}}));
        QCOMPARE(record->value("name").toString(), QStringLiteral("Standup"));
        QVERIFY(!record->value("id").toString().isEmpty());
    }

    void prefill_data()
    {
        QTest::addColumn<QVariantMap>("prefill");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("dateText");
        // A valid date-only prefill sets the day. An unreadable date, or one with a time, leaves
        // the day empty (dateText "-") instead of falling back to today. With no date key the day
        // stays today's default.
        QTest::newRow("interview on the 15th")
            << QVariantMap{{"kind", "INTERVIEW"}, {"date", "2025-03-15"}, {"name", "Ann"}} << "INTERVIEW"
            << "2025-03-15"
            << "15 Mar 2025";
        QTest::newRow("unreadable date") << QVariantMap{{"date", "next friday"}} << "EVENT"
                                         << ""
                                         << "-";
        QTest::newRow("date with a time") << QVariantMap{{"date", "2025-03-15T09:00:00"}} << "EVENT"
                                          << ""
                                          << "-";
        QTest::newRow("no date key") << QVariantMap{{"name", "X"}} << "EVENT"
                                     << "2025-03-15"
                                     << "15 Mar 2025";
    }
    void prefill()
    {
        QFETCH(QVariantMap, prefill);
        QFETCH(QString, kind);
        QFETCH(QString, day);
        QFETCH(QString, dateText);
        EventFormState form;
        // The third argument is the heard text, which the form gives back unchanged.
        form.init(kNull, prefill, QStringLiteral("interview with Ann on the fifteenth"));
        QCOMPARE(form.kind(), kind);
        QCOMPARE(form.dayText(), day);
        QCOMPARE(form.dateText(), dateText);
        QCOMPARE(form.heard(), QStringLiteral("interview with Ann on the fifteenth"));
        QCOMPARE(form.name(), prefill.value("name").toString());

        Sent sent;
        // The recording saver keeps this test off the network, so no fixture is needed.
        form.setSaver(saver(sent));
        form.setName(QStringLiteral("Named"));
        QVERIFY(QCoro::waitFor(form.submit()));
        // An empty day is sent as a null date and a set day as a string, so the two columns must
        // agree.
        QCOMPARE(sent.body.value("date").isNull(), day.isEmpty());
    }

    void blankName()
    {
        EventFormState form;
        form.init(kNull);
        Sent sent;
        form.setSaver(saver(sent));
        // A name of only spaces fails validation before the saver is called.
        form.setName(QStringLiteral("   "));
        QVERIFY(!QCoro::waitFor(form.submit()));
        QCOMPARE(sent.calls, 0);
        QCOMPARE(form.error(), quillory::app::tr("err_name_required"));
        // Typing a non-blank name clears the error at once, without a new submit.
        form.setName(QStringLiteral("  B"));
        QVERIFY(form.error().isEmpty());
    }

    void editing_data()
    {
        QTest::addColumn<QVariantMap>("event");
        QTest::addColumn<QJsonObject>("body");
        // An event with no kind is sent as EVENT. A missing tag becomes "" and a null date stays
        // null. Only name, venue, tag, date and kind go into the body; sessionCount in the second
        // row is dropped.
        QTest::newRow("no kind, no date")
            << QVariantMap{{"id", "e/1"}, {"name", "Board"}, {"date", kNull}, {"venue", "HQ"}}
            << QJsonObject{
                   {"name", "Board"}, {"venue", "HQ"}, {"tag", ""}, {"date", QJsonValue::Null}, {"kind", "EVENT"}};
        QTest::newRow("own kind and date") << QVariantMap{{"id", "e/1"}, {"name", "Talk"}, {"kind", "STUDY"},
            {"tag", "uni"}, {"date", "2025-06-01T05:00:00.000Z"}, {"sessionCount", 2}}
                                           << QJsonObject{{"name", "Talk"}, {"venue", ""}, {"tag", "uni"},
                                                  {"date", "2025-06-01T05:00:00.000Z"}, {"kind", "STUDY"}};
    }
    void editing()
    {
        QFETCH(QVariantMap, event);
        QFETCH(QJsonObject, body);
        EventsFixture fx(&clock);
        QVariantMap stored = fx.service.addEvent(QJsonObject::fromVariantMap(event)).toVariantMap();
        EventFormState form;
        // A record with an id puts the form in editing mode, and the name field does not take
        // focus.
        form.init(stored);
        QVERIFY(form.editing());
        QVERIFY(!form.focusName());
        const auto record = awaitTask(form.submit());
        QVERIFY(record);
        const auto sent = fx.service.requests("PUT", "/api/events/**");
        QCOMPARE(sent.size(), 1);
        // The id "e/1" is percent-encoded into a single path segment ("/" becomes %2F), so the PUT
        // goes to /api/events/e%2F1 and not to a nested path.
        QCOMPARE(sent.first().path, QByteArray("/api/events/e%2F1"));
        QCOMPARE(sent.first().json(), body);
    }

    void pickedDayAndRange()
    {
        EventFormState form;
        form.init(QVariantMap{{"id", "x"}, {"name", "Old"}, {"date", "2010-05-05T05:00:00Z"}});
        QCOMPARE(form.dayText(), QStringLiteral("2010-05-05"));
        // The event's day stays 2010-05-05, but the picker opens at 2015-01-01, which is the low
        // end of the range it allows here.
        QCOMPARE(form.pickerDay(), QStringLiteral("2015-01-01"));
        // 2041-01-01 is outside the allowed range, so the pick is ignored and the day is
        // unchanged; 2025-12-24 is accepted.
        form.pickDay(2041, 1, 1);
        QCOMPARE(form.dayText(), QStringLiteral("2010-05-05"));
        form.pickDay(2025, 12, 24);
        QCOMPARE(form.dayText(), QStringLiteral("2025-12-24"));
        QCOMPARE(form.dateText(), QStringLiteral("24 Dec 2025"));
    }

    void failedSaveKeepsEntries()
    {
        EventsFixture fx(&clock);
        // Only the first POST fails, with status 500; the next one goes through.
        fx.service.failNext("POST", "/api/events", 1, 500);
        EventFormState form;
        form.init(kNull);
        form.setName(QStringLiteral(" Retro "));
        form.setVenue(QStringLiteral("Room 2"));
        form.setTag(QStringLiteral("team"));
        form.setKind(QStringLiteral("CONVERSATION"));
        form.pickDay(2025, 4, 1);
        QSignalSpy saved(&form, &EventFormState::saved);
        // The failed submit sends one request, emits no saved signal, shows the standard text for
        // a 500 with server_error, and clears busy.
        QVERIFY(!awaitTask(form.submit()));
        QCOMPARE(fx.service.requests("POST", "/api/events").size(), 1);
        QCOMPARE(saved.count(), 0);
        QCOMPARE(form.error(), errText(ApiError(500, QStringLiteral("server_error"))));
        QVERIFY(!form.busy());
        // The name is kept exactly as typed, with its spaces. Trimming happens only when the body
        // is built, as the last check shows.
        QCOMPARE(form.name(), QStringLiteral(" Retro "));
        QCOMPARE(form.venue(), QStringLiteral("Room 2"));
        QCOMPARE(form.tag(), QStringLiteral("team"));
        QCOMPARE(form.kind(), QStringLiteral("CONVERSATION"));
        QCOMPARE(form.dayText(), QStringLiteral("2025-04-01"));

        // The user may save again; the second attempt goes through.
        QVERIFY(awaitTask(form.submit()));
        QVERIFY(form.error().isEmpty());
        QCOMPARE(
            fx.service.requests("POST", "/api/events").last().json().value("name").toString(), QStringLiteral("Retro"));
    }

private:
    // The lambda captures `sent` by reference, so `sent` must outlive every submit that uses it.
    // It echoes the body back as the saved record, with the given id or "new1" when creating.
    static EventFormState::Saver saver(Sent &sent)
    {
        return [&sent](std::optional<QString> id, QJsonObject body) -> QCoro::Task<QVariantMap> {
            ++sent.calls;
            sent.id = id;
            sent.body = body;
            QVariantMap saved = body.toVariantMap();
            saved.insert("id", id.value_or("new1"));
            co_return saved;
        };
    }
};

QTEST_GUILESS_MAIN(TestEventForm)
#include "tst_event_form.moc"
