/*
 * Checks what an event page state shows once it loads from a fresh fake service: tabs and their
 * labels, menu entries, the bottom bar, the ended and shared-by lines, pills, and session tile
 * roles. Each test gets a new fixture in `init`, adds an event with sessions, opens the page,
 * loads it, and compares against strings from the English catalog loaded once in `initTestCase`.
 * The last test also checks that reloading unchanged sessions updates rows in place.
 */
#include "app_services.h"
#include "event_dates.h"
#include "event_page_fixture.h"
#include "i18n.h"

#include "shorthands.h"
#include <QTest>

using namespace quillory::app;
using namespace quillory::test;

namespace {
// Translates through the English catalog loaded in `initTestCase`.
QString t(const QString &key, const QVariantMap &params = {})
{
    return quillory::app::tr(key, params);
}
// Pulls one field from each row map as a string; a row without that key gives an empty string.
QStringList values(const QVariantList &rows, const char *key)
{
    QStringList out;
    for (const QVariant &r : rows)
        out << r.toMap().value(QLatin1String(key)).toString();
    return out;
}
// `n` sessions, each 60 seconds long, so the "sessions_n" label and the done count follow `n`.
QJsonArray sessions(int n, const QString &status = QStringLiteral("DONE"))
{
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(session(status, 60));
    return out;
}
} // namespace

class TestEventPage : public QObject {
    Q_OBJECT
    std::unique_ptr<EventPageFixture> f;

private slots:
    void initTestCase() { QVERIFY(services().i18n().load(QStringLiteral("en"))); }
    void init() { f = std::make_unique<EventPageFixture>(); }
    void cleanup() { f.reset(); }

    // Each row lists the single argument, the event fields, the session count, the tab count after
    // loading, whether the tab went back to 0, the menu values and the bar. The tab resets only
    // when loading changes the tab count from the one the argument implied (3 when single, 4
    // otherwise). For example, argument false gives 4 tabs, a loaded MEETING gives 3, so tab 1
    // goes back to 0. An INTERVIEW opened as single stays at 3 and keeps tab 1.
    void layout_data()
    {
        QTest::addColumn<bool>("singleArg");
        QTest::addColumn<QJsonObject>("event");
        QTest::addColumn<int>("sessionCount");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<bool>("tabReset");
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<QString>("bar");
        // The "end" entry appears only in the four-tab rows.
        const QStringList full{"share", "edit", "end", "delete"};
        const QStringList short_{"share", "edit", "delete"};
        const QString ended = "2026-03-01T05:00:00.000Z";
        QTest::newRow("argument false, loaded MEETING")
            << false << QJsonObject{{"kind", "MEETING"}} << 0 << 3 << true << short_ << "record";
        QTest::newRow("argument true, loaded EVENT")
            << true << QJsonObject{{"kind", "EVENT"}} << 2 << 4 << true << full << "new_session";
        // An event with no kind loads as four tabs even though the argument is false.
        QTest::newRow("absent kind is no single meeting")
            << false << QJsonObject{} << 0 << 4 << false << full << "new_session";
        QTest::newRow("interview without a session")
            << true << QJsonObject{{"kind", "INTERVIEW"}} << 0 << 3 << false << short_ << "record";
        QTest::newRow("single with a session")
            << true << QJsonObject{{"kind", "MEETING"}} << 1 << 3 << false << short_ << "none";
        // A viewer gets the "viewer" bar, and the last row shows this wins over an ended event.
        QTest::newRow("viewer") << false << QJsonObject{{"kind", "EVENT"}, {"access", "viewer"}} << 1 << 4 << false
                                << full << "viewer";
        QTest::newRow("ended multi-session")
            << false << QJsonObject{{"kind", "STUDY"}, {"endedAt", ended}} << 1 << 4 << false << full << "ended";
        QTest::newRow("ended single") << true << QJsonObject{{"kind", "MEETING"}, {"endedAt", ended}} << 1 << 3 << false
                                      << short_ << "ended";
        QTest::newRow("viewer of an ended event")
            << false << QJsonObject{{"kind", "EVENT"}, {"access", "viewer"}, {"endedAt", ended}} << 0 << 4 << false
            << full << "viewer";
    }
    void layout()
    {
        QFETCH(bool, singleArg);
        QFETCH(QJsonObject, event);
        QFETCH(int, sessionCount);
        QFETCH(int, tabs);
        QFETCH(bool, tabReset);
        QFETCH(QStringList, menu);
        QFETCH(QString, bar);
        // Before loading, the tab count comes from the argument alone.
        auto &page = f->open(f->addEvent(event, sessions(sessionCount)), singleArg);
        QCOMPARE(page.tabCount(), singleArg ? 3 : 4);
        page.setCurrentTab(1);
        QVERIFY(!page.viewer()); // not before the first load
        f->load();
        QCOMPARE(page.tabCount(), tabs);
        QCOMPARE(page.currentTab(), tabReset ? 0 : 1);
        QCOMPARE(values(page.menu(), "value"), menu);
        QCOMPARE(page.bar(), bar);
        const QString tasks = t("tab_tasks") + " (0)";
        const QString docs = t("docs_tab", {{"n", 0}});
        // Three tabs show notes, tasks and docs; four tabs put the session count and the summary
        // first. The tasks and docs counts are 0 because the event has neither.
        const QStringList labels = tabs == 3
            ? QStringList{t("meeting_notes"), tasks, docs}
            : QStringList{t("sessions_n", {{"n", sessionCount}}), t("event_summary"), tasks, docs};
        QCOMPARE(page.tabLabels(), labels);
        // A later load with the same count keeps the tab.
        page.setCurrentTab(1);
        f->load();
        QCOMPARE(page.currentTab(), 1);
    }

    // For an ended event, the third menu entry becomes reopen with the "undo" icon, and the last
    // entry (delete) is marked as danger.
    void endedMenuAndBar()
    {
        const QString ended = "2026-03-01T05:00:00.000Z";
        auto &page = f->open(f->addEvent({{"kind", "EVENT"}, {"endedAt", ended}}));
        f->load();
        const QVariantMap end = page.menu().at(2).toMap();
        QCOMPARE(end.value("icon").toString(), QStringLiteral("undo"));
        QCOMPARE(end.value("text").toString(), t("event_reopen"));
        // The ended line formats the event's endedAt value with `fmtDate`.
        QCOMPARE(page.endedText(), t("event_ended_on", {{"d", fmtDate(ended)}}));
        QVERIFY(page.menu().last().toMap().value("danger").toBool());
    }

    // A named owner is shown as is; a missing owner fills the "shared_by" text with an empty
    // string.
    void sharedByLine_data()
    {
        QTest::addColumn<QJsonValue>("sharedBy");
        QTest::addColumn<QString>("shown");
        QTest::newRow("named") << QJsonValue("Ann") << "Ann";
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "";
    }
    void sharedByLine()
    {
        QFETCH(QJsonValue, sharedBy);
        QFETCH(QString, shown);
        QJsonObject event{{"access", "viewer"}, {"summary", QJsonObject{{"todos", QJsonArray{"a"}}}}};
        if (!sharedBy.isUndefined())
            event.insert("sharedBy", sharedBy);
        auto &page = f->open(f->addEvent(event));
        f->load();
        QVERIFY(page.viewer());
        QCOMPARE(page.sharedByText(), t("shared_by", {{"o", shown}}));
        QVERIFY(!page.taskBar().value("shown").toBool()); // a viewer gets no task bar
    }

    // Two done sessions of 60 and 30 seconds plus one failed session with no duration. That gives
    // a "2/3" done pill and a 90-second total shown as 01:30. The info line joins the formatted
    // date and the venue with " · ".
    void pillsAndTiles()
    {
        auto &page = f->open(f->addEvent({{"kind", "EVENT"}, {"date", "2026-03-10T05:00:00.000Z"}, {"venue", "Hall"}},
            {session("DONE", 60), session("DONE", 30), session("FAILED")}));
        f->load();
        QCOMPARE(page.donePill(), "2/3 " + t("stat_done"));
        QCOMPARE(page.durationPill(), QStringLiteral("01:30"));
        QCOMPARE(page.infoLine(), fmtDate("2026-03-10T05:00:00.000Z") + " · Hall");
        QCOMPARE(page.sessionsModel()->rowCount(), 3);
    }

    // A zero duration and a missing one add up to nothing, so the duration pill is empty, and NEW
    // and QUEUED count as not done.
    void noDurationPillWhenNothingToSum()
    {
        auto &page = f->open(f->addEvent({{"kind", "EVENT"}}, {session("NEW", 0), session("QUEUED")}));
        f->load();
        QCOMPARE(page.durationPill(), QString());
        QCOMPARE(page.donePill(), "0/2 " + t("stat_done"));
    }

    // A tile line is the source label, then the speaker if it is not empty, then the duration,
    // joined by " · ". 75 seconds shows as 01:15; 3700 seconds needs an hour and shows as 1:01:40.
    // An empty speaker is left out just like a missing one.
    void tileLine_data()
    {
        QTest::addColumn<QJsonObject>("fields");
        QTest::addColumn<QString>("line");
        QTest::newRow("speaker absent") << QJsonObject{{"source", "LIVE"}, {"durationSec", 75}}
                                        << t("src_live") + " · 01:15";
        QTest::newRow("speaker empty") << QJsonObject{{"source", "UPLOAD"}, {"speaker", ""}} << t("src_upload");
        QTest::newRow("speaker Ann") << QJsonObject{{"source", "UPLOAD"}, {"speaker", "Ann"}, {"durationSec", 3700}}
                                     << t("src_upload") + " · Ann · 1:01:40";
    }
    void tileLine()
    {
        QFETCH(QJsonObject, fields);
        QFETCH(QString, line);
        fields.insert("title", "T");
        fields.insert("status", "DONE");
        auto &page = f->open(f->addEvent({{"kind", "EVENT"}}, {fields}));
        f->load();
        const QModelIndex row = page.sessionsModel()->index(0);
        QCOMPARE(row.data(EventSessionsModel::LineRole).toString(), line);
        // LiveRole is true only for the LIVE source.
        QCOMPARE(row.data(EventSessionsModel::LiveRole).toBool(), fields.value("source") == "LIVE");
    }

    // Only the three working statuses show a job on the tile; recording, new, done and failed
    // sessions do not.
    void tileShowsTheJobOnlyWhileWorking_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("job");
        for (const char *s : {"QUEUED", "TRANSCRIBING", "SUMMARIZING"})
            QTest::newRow(s) << QString(s) << true;
        for (const char *s : {"RECORDING", "NEW", "DONE", "FAILED"})
            QTest::newRow(s) << QString(s) << false;
    }
    void tileShowsTheJobOnlyWhileWorking()
    {
        QFETCH(QString, status);
        QFETCH(bool, job);
        auto &page = f->open(f->addEvent({{"kind", "EVENT"}}, {session(status)}));
        f->load();
        QCOMPARE(page.sessionsModel()->index(0).data(EventSessionsModel::JobRole).toBool(), job);
    }

    // Changing only the first session's progress and loading again must not reset the model. It
    // must send exactly one dataChanged, starting at row 0, so views keep their rows.
    void reloadsInPlaceWhileTheSessionsStayTheSame()
    {
        const QString id = f->addEvent({{"kind", "EVENT"}}, {session("TRANSCRIBING"), session("DONE")});
        auto &page = f->open(id);
        f->load();
        QSignalSpy reset(page.sessionsModel(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(page.sessionsModel(), &QAbstractItemModel::dataChanged);
        const QString first = f->service().sessions().first().toObject().value("id").toString();
        f->service().setSessionFields(first, {{"progress", 60}});
        f->load();
        QCOMPARE(reset.size(), 0);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 0);
    }
};

QTEST_MAIN(TestEventPage)
#include "tst_event_page.moc"
