/*
 * Tests the home tab's state object against an events fixture backed by a fake service and a fake
 * clock. Each test gets a fresh clock set to a morning in Bangkok, a fixture and a state built on
 * that clock, and scripted dialogs. Tests seed the fake service, await load() and then read the
 * lists and tiles that the load built. The reload timer moves only when the fake clock is
 * advanced, and fireReload waits for loadApplied so the checks see the reloaded data. Pure helpers
 * such as figureTiles and avatarLetter are checked directly against data rows.
 */
#include "api_error.h"
#include "app_services.h"
#include "core/clock.h"
#include "home_rules.h"
#include "home_tab_state.h"
#include "i18n.h"

#include "events/events_fixture.h"
#include "support/fake_clock.h"
#include "tasks/scripted_dialogs.h"
#include "tasks/toast_probe.h"

#include "shorthands.h"
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using quillory::fake::Step;
using quillory::test::awaitTask;
using quillory::test::EventsFixture;
using quillory::test::FakeClock;
using quillory::test::ScriptedDialogs;

namespace {
// Collects one field from each row map, giving an empty string where a row lacks it, so rows
// compare as a plain list.
QStringList names(const QVariantList &rows, const char *key)
{
    QStringList out;
    for (const QVariant &row : rows)
        out << row.toMap().value(QLatin1String(key)).toString();
    return out;
}

// A dashboard reply with a single active session whose status is the parameter; tests swap the
// status to follow how the row and the reload timer react.
QJsonObject activeDashboard(const QString &status)
{
    return {{"stats", QJsonObject{{"events", 1}, {"done", 0}, {"sessions", 1}, {"openTodos", 0}}},
        {"active",
            QJsonArray{QJsonObject{
                {"id", "s1"}, {"title", "Weekly"}, {"status", status}, {"event", "Team"}, {"progress", 40}}}}};
}
// Shorthand for the app's translator with named parameters; expected strings are built with it so
// they match the loaded language.
QString t(const QString &key, const QVariantMap &params = {})
{
    return quillory::app::tr(key, params);
}
} // namespace

class TestHomeTab : public QObject {
    Q_OBJECT

    std::unique_ptr<EventsFixture> fx;
    std::unique_ptr<HomeTabState> home;
    // Shared with the state, which asks it for confirmations and edits; tests queue answers and
    // read back what was asked.
    std::shared_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<FakeClock> clock;
    // Lives across tests and is reset in init, so each test sees only its own toast.
    quillory::test::ToastProbe toasts;

    // Today is 10 March 2026 in Bangkok.
    void bangkok()
    {
        // 09:00 local is 02:00 UTC, so the local day and the UTC day agree unless a test sets
        // another time.
        clock->setNow(QDateTime::fromString("2026-03-10T09:00:00+07:00", Qt::ISODate));
        // The zone decides which calendar day counts as today for the due and upcoming labels.
        clock->setTimeZone(QTimeZone("Asia/Bangkok"));
    }
    // Counts the dashboard requests seen by the fake service, which is how tests tell whether a
    // load or a reload happened.
    int homeRequests() const { return int(fx->service.requests("GET", "/api/m/home").size()); }
    // Advances the fake clock and waits until the load it started applied.
    void fireReload()
    {
        // The spy is created before the clock moves so that a signal emitted during the advance is
        // caught.
        QSignalSpy applied(home.get(), &HomeTabState::loadApplied);
        // Advancing by exactly the reload period fires the pending timer.
        clock->advance(HomeTabState::kReloadMs);
        QVERIFY(applied.wait());
    }

private slots:
    // English is loaded once so that texts built with t match what the state produces.
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }
    void init()
    {
        clock = std::make_unique<FakeClock>();
        // The clock is set first, so the fixture and the state are built on a Bangkok clock.
        bangkok();
        fx = std::make_unique<EventsFixture>(clock.get());
        home = std::make_unique<HomeTabState>();
        dialogs = std::make_shared<ScriptedDialogs>();
        home->setDialogs(dialogs);
        toasts.reset();
    }
    void cleanup()
    {
        // Teardown runs in dependency order: first the state, whose destruction cancels its timer
        // on the clock, then the fixture, then the clock.
        home.reset();
        fx.reset();
        clock.reset();
    }

    void upcoming_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QJsonArray>("events");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("pills");
        const QString today = t("due_today");
        // Past, ended, viewer-only, null-dated, dateless and unparsable events are dropped. The
        // two kept events both fall on today in Bangkok, so both are labelled due_today, and they
        // are ordered by time.
        QTest::newRow("left out, and today in the local zone")
            << "Asia/Bangkok"
            << "2026-03-10T09:00:00+07:00"
            << QJsonArray{QJsonObject{{"name", "yesterday"}, {"date", "2026-03-09T05:00:00.000Z"}},
                   QJsonObject{{"name", "ended"}, {"date", "2026-03-12T05:00:00.000Z"},
                       {"endedAt", "2026-03-01T05:00:00.000Z"}},
                   QJsonObject{{"name", "viewer"}, {"date", "2026-03-12T05:00:00.000Z"}, {"access", "viewer"}},
                   QJsonObject{{"name", "no date"}, {"date", QJsonValue::Null}}, QJsonObject{{"name", "absent"}},
                   QJsonObject{{"name", "unreadable"}, {"date", "next week"}},
                   QJsonObject{{"name", "today"}, {"date", "2026-03-10T05:00:00.000Z"}},
                   // 01:00 on the 10th in Bangkok, still the 9th in UTC.
                   QJsonObject{{"name", "just after midnight"}, {"date", "2026-03-09T18:00:00.000Z"}}}
            << QStringList{"just after midnight", "today"} << QStringList{today, today};
        // The clocks go forward overnight in New York and the day count must still be 1, while the
        // event from the night before is already past and left out.
        QTest::newRow("tomorrow across the spring change")
            << "America/New_York"
            << "2026-03-08T10:00:00-05:00"
            << QJsonArray{QJsonObject{{"name", "tomorrow"}, {"date", "2026-03-09T16:00:00.000Z"}, {"venue", "Hall"}},
                   // 22:00 on the 7th in New York.
                   QJsonObject{{"name", "last night"}, {"date", "2026-03-08T03:00:00.000Z"}}}
            << QStringList{"tomorrow"} << QStringList{t("in_days", {{"n", 1}})};
        // Day i lies i days after today; the events are added latest first, so the six shown rows
        // prove both sorting by date and a cap of six.
        QJsonArray seven;
        for (int i = 7; i >= 1; --i)
            seven.append(QJsonObject{
                {"name", QString("day %1").arg(i)}, {"date", QString("2026-03-%1T05:00:00.000Z").arg(10 + i)}});
        QStringList six;
        QStringList sixPills;
        // Expected rows: days one to six, each labelled with its own day count.
        for (int i = 1; i <= 6; ++i) {
            six << QString("day %1").arg(i);
            sixPills << t("in_days", {{"n", i}});
        }
        QTest::newRow("seven upcoming, six shown by date") << "Asia/Bangkok"
                                                           << "2026-03-10T09:00:00+07:00" << seven << six << sixPills;
    }
    void upcoming()
    {
        QFETCH(QString, zone);
        QFETCH(QString, now);
        QFETCH(QJsonArray, events);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, pills);
        const QDateTime moment = QDateTime::fromString(now, Qt::ISODate);
        clock->setNow(moment);
        // The zone is set before the load so that day boundaries are computed in it.
        clock->setTimeZone(QTimeZone(zone.toUtf8()));
        for (const QJsonValue &e : events)
            fx->service.addEvent(e.toObject());
        awaitTask(home->load());
        QCOMPARE(names(home->upcoming(), "name"), shown);
        QCOMPARE(names(home->upcoming(), "pill"), pills);
    }

    void upcomingRow()
    {
        // Five days out, with a kind and a venue, so that every derived column of one row can be
        // checked.
        fx->service.addEvent(
            {{"name", "Review"}, {"kind", "INTERVIEW"}, {"date", "2026-03-15T05:00:00.000Z"}, {"venue", "Room 4"}});
        awaitTask(home->load());
        const QVariantMap row = home->upcoming().value(0).toMap();
        QCOMPARE(row.value("day").toString(), QStringLiteral("15"));
        QCOMPARE(row.value("month").toString(), QStringLiteral("Mar"));
        // The sub line joins the formatted date and the venue with a middle dot.
        QCOMPARE(row.value("sub").toString(), QStringLiteral("15 Mar 2026 · Room 4"));
        QCOMPARE(row.value("pillTone").toString(), QStringLiteral("info"));
        QCOMPARE(row.value("single").toBool(), true);
    }

    void dueTasks_data()
    {
        QTest::addColumn<int>("overdueCount");
        QTest::addColumn<int>("laterCount");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tone");
        const QString open = t("tasks_open");
        // Nine overdue tasks: the list stops at eight rows, while the overdue count and the tile
        // label still say nine and the tone is red.
        QTest::newRow("nine overdue: eight shown, nine counted")
            << 9 << 0 << 8 << open + " · " + t("due_overdue_n", {{"n", 9}}) << "red";
        // Two overdue plus three later tasks give five rows, which is under the cap.
        QTest::newRow("two overdue") << 2 << 3 << 5 << open + " · " + t("due_overdue_n", {{"n", 2}}) << "red";
        // Without overdue tasks the label is plain and the tone is amber.
        QTest::newRow("nothing overdue") << 0 << 2 << 2 << open << "amber";
    }
    void dueTasks()
    {
        QFETCH(int, overdueCount);
        QFETCH(int, laterCount);
        QFETCH(int, shown);
        QFETCH(QString, label);
        QFETCH(QString, tone);
        // Overdue task i is due on day i+1 of the current month, all before today; with at most
        // nine tasks the day stays one digit.
        for (int i = 0; i < overdueCount; ++i)
            fx->service.addTask(
                {{"text", QString("late %1").arg(i)}, {"dueAt", QString("2026-03-0%1T05:00:00.000Z").arg(i + 1)}});
        // Later task i falls on day 10+i of the following month, all after today.
        for (int i = 0; i < laterCount; ++i)
            fx->service.addTask(
                {{"text", QString("later %1").arg(i)}, {"dueAt", QString("2026-04-1%1T05:00:00.000Z").arg(i)}});
        // Never due: done, cancelled, or without a date.
        fx->service.addTask({{"text", "done"}, {"dueAt", "2026-03-01T05:00:00.000Z"}, {"done", true}});
        fx->service.addTask({{"text", "cancelled"}, {"dueAt", "2026-03-01T05:00:00.000Z"}, {"status", "CANCELLED"}});
        fx->service.addTask({{"text", "undated"}});
        awaitTask(home->load());
        QCOMPARE(home->due().size(), shown);
        QCOMPARE(home->overdue(), overdueCount);
        QVERIFY(!names(home->due(), "text").contains("done"));
        // The fourth figure tile is the tasks tile, in the same order the figures test checks.
        const QVariantMap tasks = home->figures().value(3).toMap();
        QCOMPARE(tasks.value("label").toString(), label);
        QCOMPARE(tasks.value("tone").toString(), tone);
        // Sorted by the due text: the earliest first.
        const QStringList texts = names(home->due(), "text");
        // late 0 has the earliest due date of all; with no overdue tasks, later 0 comes first.
        QCOMPARE(texts.first(), overdueCount ? QStringLiteral("late 0") : QStringLiteral("later 0"));
    }

    void figures_data()
    {
        QTest::addColumn<QJsonObject>("stats");
        QTest::addColumn<QStringList>("values");
        // 3725 seconds is 1 h 2 min 5 s, shown as 1:02:05; the second tile joins done and sessions
        // with a slash.
        QTest::newRow("audio over an hour")
            << QJsonObject{{"events", 4}, {"done", 2}, {"sessions", 3}, {"audioSec", 3725}, {"openTodos", 5}}
            << QStringList{"4", "2/3", "1:02:05", "5"};
        // A missing audioSec reads as zero and is shown as 00:00, without an hour field.
        QTest::newRow("audio absent") << QJsonObject{{"events", 0}, {"done", 0}, {"sessions", 0}, {"openTodos", 0}}
                                      << QStringList{"0", "0/0", "00:00", "0"};
    }
    void figures()
    {
        QFETCH(QJsonObject, stats);
        QFETCH(QStringList, values);
        // The tab column sends the first tile to tab 1 and the last to tab 2, and gives the middle
        // two -1.
        const QVariantList tiles = figureTiles(stats, 0);
        QCOMPARE(names(tiles, "value"), values);
        QCOMPARE(names(tiles, "tone"), (QStringList{"green", "blue", "purple", "amber"}));
        QCOMPARE(names(tiles, "tab"), (QStringList{"1", "-1", "-1", "2"}));
    }

    void avatar_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("letter");
        QTest::newRow("latin") << "ann"
                               << "A";
        // An empty name falls back to a question mark.
        QTest::newRow("empty") << ""
                               << "?";
        // The accent stays attached to the upper-cased letter, so a whole grapheme is taken rather
        // than one code unit.
        QTest::newRow("combining mark") << QString::fromUtf8("e\u0301mile") << QString::fromUtf8("E\u0301");
        // A Thai consonant with a vowel mark above is returned whole, since upper-casing leaves it
        // unchanged.
        QTest::newRow("thai with vowel above") << QString::fromUtf8("ที") << QString::fromUtf8("ที");
    }
    void avatar()
    {
        QFETCH(QString, name);
        QFETCH(QString, letter);
        QCOMPARE(avatarLetter(name), letter);
    }

    void greeting()
    {
        // Greeting and avatar come from the fixture's user, with no load() needed.
        QCOMPARE(home->greeting(), t("hello", {{"n", "Ann"}}));
        QCOMPARE(home->avatar(), QStringLiteral("A"));
    }

    void recordingSessionAndReloading()
    {
        // An active recording session makes the load arm the reload timer.
        fx->service.setHome(activeDashboard("RECORDING"));
        awaitTask(home->load());
        QCOMPARE(home->active().size(), 1);
        // A recording session shows no progress bar; after the reload, the transcribing session
        // shows one.
        QCOMPARE(home->active().value(0).toMap().value("bar").toBool(), false);
        QVERIFY(home->reloadArmed());
        QCOMPARE(clock->pendingTimers(), 1);
        fx->service.setHome(activeDashboard("TRANSCRIBING"));
        fireReload();
        QCOMPARE(homeRequests(), 2);
        QCOMPARE(home->active().value(0).toMap().value("bar").toBool(), true);
        QCOMPARE(clock->pendingTimers(), 1); // replaced, not added
        // With an empty active list the timer is not armed again after this reload.
        fx->service.setHome({{"stats", QJsonObject{}}, {"active", QJsonArray{}}});
        fireReload();
        QCOMPARE(homeRequests(), 3);
        QVERIFY(!home->reloadArmed());
        // Three more periods pass without a new request, which shows that no timer was left
        // behind; qWait(0) lets any queued work run first.
        clock->advance(3 * HomeTabState::kReloadMs);
        QTest::qWait(0);
        QCOMPARE(homeRequests(), 3);
    }

    void failedReloadKeepsDataAndTimer()
    {
        fx->service.setHome(activeDashboard("QUEUED"));
        awaitTask(home->load());
        // Only the next dashboard request fails, with status 500.
        fx->service.failNext("GET", "/api/m/home", 1, 500);
        awaitTask(home->load());
        // loaded stays true from the first load and the active row is kept, while error carries
        // the server error text.
        QVERIFY(home->loaded());
        QCOMPARE(home->error(), errText(ApiError(500, "server_error")));
        QCOMPARE(home->active().size(), 1);
        QVERIFY(home->reloadArmed());
        // The pending timer still reloads, and a success clears the error.
        fireReload();
        QCOMPARE(home->error(), QString());
    }

    void cutDashboardShowsTheNetworkText()
    {
        // The very first reply is cut, so nothing was ever loaded, the network text is shown and
        // no timer is armed.
        fx->service.script("GET", "/api/m/home", Step::cutReply());
        awaitTask(home->load());
        QVERIFY(!home->loaded());
        QCOMPARE(home->error(), t("err_network"));
        QVERIFY(!home->reloadArmed());
    }

    void failingListsGiveEmptyLists()
    {
        fx->service.addTask({{"text", "due"}, {"dueAt", "2026-03-20T05:00:00.000Z"}});
        fx->service.addEvent({{"name", "soon"}, {"date", "2026-03-20T05:00:00.000Z"}});
        // The task and event lists fail while the dashboard succeeds: the tab counts as loaded
        // with no error, and both lists are empty.
        fx->service.failNext("GET", "/api/m/tasks", 1, 500);
        fx->service.failNext("GET", "/api/events", 1, 503);
        awaitTask(home->load());
        QVERIFY(home->loaded());
        QCOMPARE(home->error(), QString());
        QVERIFY(home->due().isEmpty());
        QVERIFY(home->upcoming().isEmpty());
    }

    void olderLoadIsDropped()
    {
        const QString id
            = fx->service.addTask({{"text", "old"}, {"dueAt", "2026-03-20T05:00:00.000Z"}}).value("id").toString();
        // The first load's dashboard is held; its task list still holds the task.
        fx->service.script("GET", "/api/m/home", Step::stall());
        // Counts the loads that were applied; only the newer load should count.
        QSignalSpy applied(home.get(), &HomeTabState::loadApplied);
        auto older = home->load();
        // Both list requests of the older load are made before the task is deleted.
        QVERIFY(fx->service.waitForRequestsOnLoop("GET", "/api/m/tasks", 1));
        QVERIFY(fx->service.waitForRequestsOnLoop("GET", "/api/events", 1));
        // The task is deleted, and a newer load applies.
        awaitTask(services().api().deleteTask(id));
        awaitTask(home->load());
        QCOMPARE(applied.size(), 1);
        QVERIFY(home->due().isEmpty());
        // Makes sure the dashboard request is actually held before it is released.
        QTRY_COMPARE(fx->service.stalledCount(), 1);
        fx->service.releaseStalls();
        // The older load finishes after the newer one was applied, and its result is dropped: no
        // second loadApplied and the deleted task does not come back.
        awaitTask(std::move(older));
        QCOMPARE(applied.size(), 1);
        QVERIFY(home->due().isEmpty());
    }

    void deleteTask_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<int>("deletes");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("loads");
        // Confirmed: one DELETE, a success toast and a reload, so two dashboard requests.
        QTest::newRow("confirmed") << true << false << 1 << t("deleted") << 2;
        // Refused: no request, no toast and no reload.
        QTest::newRow("refused") << false << false << 0 << QString() << 1;
        // Service failure: the error text is shown as an error toast and no reload follows.
        QTest::newRow("service fails") << true << true << 1 << errText(ApiError(500, "server_error")) << 1;
    }
    void deleteTask()
    {
        QFETCH(bool, confirmed);
        QFETCH(bool, fails);
        QFETCH(int, deletes);
        QFETCH(QString, toast);
        QFETCH(int, loads);
        const QString id = fx->service.addTask({{"text", "Send notes"}, {"dueAt", "2026-03-20T05:00:00.000Z"}})
                               .value("id")
                               .toString();
        awaitTask(home->load());
        // The queued answer replies to the confirmation, which is asked with the task's text.
        dialogs->confirms.enqueue(confirmed);
        if (fails)
            fx->service.failNext("DELETE", "/api/m/tasks/*", 1, 500);
        // Index 0 is the only row in due().
        awaitTask(home->deleteTask(0));
        QCOMPARE(dialogs->asked, QStringList{"confirm:Send notes"});
        const auto sent = fx->service.requests("DELETE", "/api/m/tasks/*");
        QCOMPARE(sent.size(), deletes);
        if (deletes)
            QCOMPARE(sent.first().decodedPath(), "/api/m/tasks/" + id);
        QCOMPARE(toasts.message(), toast);
        QCOMPARE(toasts.error(), fails);
        QCOMPARE(homeRequests(), loads);
        // The list is empty only after a delete that succeeded and the reload that followed it.
        QCOMPARE(home->due().isEmpty(), confirmed && !fails);
    }

    void editTaskReloadsAfterASave_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("loads");
        QTest::newRow("saved") << true << 2;
        QTest::newRow("closed") << false << 1;
    }
    void editTaskReloadsAfterASave()
    {
        QFETCH(bool, saved);
        QFETCH(int, loads);
        const QString id
            = fx->service.addTask({{"text", "Draft"}, {"dueAt", "2026-03-20T05:00:00.000Z"}}).value("id").toString();
        awaitTask(home->load());
        // true stands for a saved edit, and nullopt for an editor closed without saving.
        dialogs->edits.enqueue(saved ? std::optional<bool>(true) : std::nullopt);
        awaitTask(home->editTask(0));
        QCOMPARE(dialogs->asked, QStringList{"edit:" + id});
        // Only a save adds a reload to the first load.
        QCOMPARE(homeRequests(), loads);
    }

    void disposalCancelsTheTimer()
    {
        fx->service.setHome(activeDashboard("SUMMARIZING"));
        awaitTask(home->load());
        QCOMPARE(clock->pendingTimers(), 1);
        // Destroying the state must cancel its pending reload timer on the fake clock.
        home.reset();
        QCOMPARE(clock->pendingTimers(), 0);
    }
};

QTEST_MAIN(TestHomeTab)
#include "tst_home_tab.moc"
