/*
 * Drives TaskViewsState against the fake service in EventsFixture. It checks the query the list
 * sends, the paging and counts it derives from replies, and which of two overlapping loads
 * applies. It also runs the sort, page-size, delete and edit flows through scripted dialogs. Each
 * test gets a fresh fixture, list and dialog script from init, with the request log cleared, so
 * request counts and lastQuery see only what the list sent. Replies arrive on the event loop, so
 * most steps call settle after anything that starts a load, while the toast probe and the model
 * tester watch alongside.
 */
#include "app_services.h"
#include "i18n.h"
#include "task_views_state.h"
#include "toast_queue.h"

#include "events/events_fixture.h"
#include "scripted_dialogs.h"
#include "toast_probe.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using quillory::test::awaitTask;
using quillory::test::EventsFixture;
using quillory::test::ScriptedDialogs;
namespace fake = quillory::fake;

class TestTaskViews : public QObject {
    Q_OBJECT

    std::unique_ptr<EventsFixture> fx;
    std::unique_ptr<TaskViewsState> list;
    // Checks the list's model against the item-model rules on every change, and fails the running
    // test through QtTest when a rule is broken.
    std::unique_ptr<QAbstractItemModelTester> tester;
    // Shared with the list; tests enqueue picks, confirms, edits and creates ahead of each call,
    // and an empty queue plays the part of a dismissed dialog.
    std::shared_ptr<ScriptedDialogs> dialogs;
    quillory::test::ToastProbe toasts;
    // Id of the event made in init; seeded tasks and most setInputs calls use it.
    QString eventId;

    // Adds n tasks whose texts are padded to two digits ("Task 00", "Task 01", …) on the test
    // event; the creation hour is i modulo 24, so with n above 24 some tasks share a timestamp.
    void seedTasks(int n, const QString &status = "TODO")
    {
        for (int i = 0; i < n; ++i)
            fx->service.addTask({{"text", QString("Task %1").arg(i, 2, 10, QChar('0'))}, {"eventId", eventId},
                {"status", status}, {"creatorId", fx->userId}, {"creator", "Ann"},
                {"createdAt", QString("2026-03-01T%1:00:00.000Z").arg(i % 24, 2, 10, QChar('0'))}});
    }

    // Waits until the list is no longer loading.
    bool settle()
    {
        if (!list->loading())
            return true;
        // Spies on one loadingChanged; wait returns false if none comes within QSignalSpy's
        // default five seconds, and the final check catches a change that still left the list
        // loading.
        QSignalSpy done(list.get(), &TaskViewsState::loadingChanged);
        return done.wait() && !list->loading();
    }

    QList<QPair<QString, QString>> lastQuery()
    {
        // Takes the newest GET to the tasks endpoint; with no request at all it returns an empty
        // list, so comparisons fail instead of reading past the end.
        const auto reqs = fx->service.requests("GET", "/api/m/tasks");
        return reqs.isEmpty() ? QList<QPair<QString, QString>>() : reqs.last().queryItems();
    }

private slots:
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }
    void init()
    {
        fx = std::make_unique<EventsFixture>();
        eventId = fx->service.addEvent({{"name", "Weekly"}}).value("id").toString();
        list = std::make_unique<TaskViewsState>();
        tester = std::make_unique<QAbstractItemModelTester>(
            list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        dialogs = std::make_shared<ScriptedDialogs>();
        toasts.reset();
        list->setDialogs(dialogs);
        // Clears the addEvent call above from the log, so each test counts only requests made by
        // the list.
        fx->service.clearLog();
    }
    void cleanup()
    {
        // Reset in reverse order of creation, so the tester goes before the model it watches and
        // the list goes before the fixture.
        tester.reset();
        list.reset();
        fx.reset();
    }

    void exactQuery()
    {
        // The expected list is compared in order, so both the parameter set and its sequence are
        // fixed: page 1, the default size 25, newest createdAt first, and eventId last.
        list->setInputs(eventId, "all", 0);
        QVERIFY(settle());
        const QList<QPair<QString, QString>> expected{{"page", "1"}, {"pageSize", "25"}, {"who", "all"},
            {"status", "all"}, {"sort", "createdAt"}, {"direction", "desc"}, {"eventId", eventId}};
        QCOMPARE(lastQuery(), expected);
        // With no event the query keeps the other six items and drops eventId, still ending with
        // direction.
        list->setInputs(QString(), "mine", 0);
        QVERIFY(settle());
        QCOMPARE(lastQuery().size(), 6);
        QCOMPARE(lastQuery().last(), (QPair<QString, QString>{"direction", "desc"}));
    }

    void pageAndCounts()
    {
        seedTasks(30);
        seedTasks(2, "DONE");
        QSignalSpy counts(list.get(), &TaskViewsState::countsLoaded);
        list->setInputs(eventId, "all", 0);
        QVERIFY(settle());
        QCOMPARE(list->model()->rowCount(), 25);
        // One load emits countsLoaded once, carrying the map of per-status totals.
        QCOMPARE(counts.size(), 1);
        QCOMPARE(counts.first().first().toMap().value("all").toInt(), 32);
        QCOMPARE(list->rangeText(), QStringLiteral("1–25 / 32"));
        const QVariantList segments = list->segments();
        // Five status segments whose labels come from the loaded counts; index 0 shows the total
        // and index 3 the done count.
        QCOMPARE(segments.size(), 5);
        QCOMPARE(segments.at(0).toMap().value("label").toString(), QStringLiteral("All (32)"));
        QCOMPARE(segments.at(3).toMap().value("label").toString(), QStringLiteral("Done (2)"));
        QVERIFY(list->canNext());
        QVERIFY(!list->canPrev());
        list->next();
        QVERIFY(!list->canNext()); // disabled while loading
        QVERIFY(settle());
        QCOMPARE(list->page(), 2);
        QCOMPARE(list->model()->rowCount(), 7);
        QCOMPARE(list->rangeText(), QStringLiteral("26–32 / 32"));
        // A status change returns to page 1 at once, before its reply is in.
        list->setStatus("DONE");
        QCOMPARE(list->page(), 1);
        QVERIFY(settle());
        QCOMPARE(list->model()->rowCount(), 2);
    }

    void range_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("text");
        // Start is (page − 1) × size + 1 and end is min(page × size, total): page 2 of 25 over 30
        // gives 26 to 30.
        QTest::newRow("second page") << 2 << 25 << 30 << "26–30 / 30";
        // A total of zero prints 0–0 rather than 1–0.
        QTest::newRow("empty") << 1 << 25 << 0 << "0–0 / 0";
        QTest::newRow("one full page") << 1 << 25 << 25 << "1–25 / 25";
    }
    void range()
    {
        QFETCH(int, page);
        QFETCH(int, size);
        QFETCH(int, total);
        QFETCH(QString, text);
        QCOMPARE(TaskViewsState::rangeOf(page, size, total), text);
    }

    void onlyNewestLoadApplies()
    {
        seedTasks(3);
        // The first load's reply is held until the second one is applied.
        fx->service.script("GET", "/api/m/tasks", fake::Step::stall());
        list->setInputs(eventId, "all", 0);
        QVERIFY(fx->service.waitForRequestsOnLoop("GET", "/api/m/tasks", 1));
        // Starts a second load for DONE while the first is still held; only this one may reach the
        // model.
        list->setStatus("DONE");
        QSignalSpy counts(list.get(), &TaskViewsState::countsLoaded);
        // The second reply lands first: there are no DONE tasks, so the model has zero rows and
        // loading is off.
        QVERIFY(counts.wait());
        QVERIFY(!list->loading());
        QCOMPARE(list->model()->rowCount(), 0);
        QSignalSpy loading(list.get(), &TaskViewsState::loadingChanged);
        // From here, any loading change or countsLoaded would have to come from the stale reply.
        fx->service.releaseStalls();
        QVERIFY(fx->service.waitForRequestsOnLoop("GET", "/api/m/tasks", 2));
        QTest::qWait(0);
        // Let the stale reply arrive; nothing may change.
        QTRY_COMPARE_WITH_TIMEOUT(fx->service.stalledCount(), 0, 5000);
        // Extra time for the stale reply to be handled before the counters are read.
        QTest::qWait(200);
        QCOMPARE(counts.size(), 1);
        QCOMPARE(loading.size(), 0);
        QCOMPARE(list->model()->rowCount(), 0);
        QCOMPARE(list->status(), QStringLiteral("DONE"));
    }

    void replyPageMovesPager()
    {
        seedTasks(5);
        list->setInputs(eventId, "all", 0);
        QVERIFY(settle());
        // The two scripted replies serve the next two reloads in order, and the page member of
        // each decides the page the list shows.
        fx->service.script("GET", "/api/m/tasks",
            fake::Step::reply(200, R"({"items":[],"total":5,"totalPages":1,"page":1,"counts":{"all":5}})"));
        // Ask for page 3 through two replies naming pages (the pager follows the service).
        fx->service.script("GET", "/api/m/tasks",
            fake::Step::reply(200, R"({"items":[],"total":60,"totalPages":3,"page":3,"counts":{"all":60}})"));
        list->reload();
        QVERIFY(settle());
        QCOMPARE(list->page(), 1);
        list->reload();
        QVERIFY(settle());
        QCOMPARE(list->page(), 3);
        // Page 3 of size 25 over 60 runs from row 51 to min(75, 60) = 60.
        QCOMPARE(list->rangeText(), QStringLiteral("51–60 / 60"));
    }

    void missingMembersRead()
    {
        // The reply has only items, so total, pages and counts read as zero: the range is 0–0 / 0,
        // next is off and the segments show zero.
        fx->service.script("GET", "/api/m/tasks", fake::Step::reply(200, R"({"items":[{"id":"a","text":"x"}]})"));
        list->setInputs(eventId, "all", 0);
        QVERIFY(settle());
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(list->rangeText(), QStringLiteral("0–0 / 0"));
        QVERIFY(!list->canNext());
        QCOMPARE(list->segments().at(1).toMap().value("label").toString(), QStringLiteral("To do (0)"));
    }

    void failedLoadKeepsCards()
    {
        seedTasks(2);
        list->setInputs(eventId, "all", 0);
        QVERIFY(settle());
        // Only the next tasks request fails with 500; the reload after it is served normally.
        fx->service.failNext("GET", "/api/m/tasks", 1, 500);
        list->reload();
        QVERIFY(settle());
        QVERIFY(!list->error().isEmpty());
        // The error is set, yet the two cards from the last good load stay and empty remains
        // false.
        QCOMPARE(list->model()->rowCount(), 2);
        QVERIFY(!list->empty());
        list->reload();
        // Starting a reload clears the error before its reply comes.
        QVERIFY(list->error().isEmpty());
        QVERIFY(settle());
    }

    void sortPicker_data()
    {
        QTest::addColumn<bool>("showEvent");
        QTest::addColumn<QStringList>("labels");
        // With showEvent on, the Event key sits before Assignee; the current key's label shows its
        // direction and the one that picking it again gives.
        QTest::newRow("with events") << true
                                     << QStringList{"Created ↓ → ↑", "Due date ↑", "Status ↑", "New task ↑", "Event ↑",
                                            "Assignee ↑"};
        QTest::newRow("without events") << false
                                        << QStringList{
                                               "Created ↓ → ↑", "Due date ↑", "Status ↑", "New task ↑", "Assignee ↑"};
    }
    void sortPicker()
    {
        QFETCH(bool, showEvent);
        QFETCH(QStringList, labels);
        // 30 tasks give a second page, so the test can see each accepted pick return to page 1.
        seedTasks(30);
        list->setShowEvent(showEvent);
        list->setInputs(eventId, "all", 0);
        QVERIFY(settle());
        list->next();
        QVERIFY(settle());
        QCOMPARE(list->page(), 2);
        QCOMPARE(list->sortText(), QStringLiteral("Created ↓"));

        // The current key flips the direction.
        dialogs->picks.enqueue(QVariant("createdAt"));
        awaitTask(list->pickSort());
        // Records what pickSort offered: the options, the current key and the title.
        const auto call = dialogs->pickCalls.last();
        QStringList shown;
        for (const QVariant &o : call.options)
            shown << o.toMap().value("label").toString();
        QCOMPARE(shown, labels);
        QCOMPARE(call.current.toString(), QStringLiteral("createdAt"));
        QCOMPARE(call.title, QStringLiteral("Sort by"));
        QCOMPARE(list->direction(), QStringLiteral("asc"));
        QCOMPARE(list->page(), 1);
        QVERIFY(settle());
        QCOMPARE(list->sortText(), QStringLiteral("Created ↑"));

        // Another key sets "asc".
        list->next();
        QVERIFY(settle());
        dialogs->picks.enqueue(QVariant("dueAt"));
        awaitTask(list->pickSort());
        QCOMPARE(list->sort(), QStringLiteral("dueAt"));
        QCOMPARE(list->direction(), QStringLiteral("asc"));
        QCOMPARE(list->page(), 1);
        QVERIFY(settle());
        // Picking dueAt again flips asc to desc, and the next query carries sort and direction at
        // positions 4 and 5.
        dialogs->picks.enqueue(QVariant("dueAt"));
        awaitTask(list->pickSort());
        QCOMPARE(list->direction(), QStringLiteral("desc"));
        QVERIFY(settle());
        QCOMPARE(lastQuery().at(4), (QPair<QString, QString>{"sort", "dueAt"}));
        QCOMPARE(lastQuery().at(5), (QPair<QString, QString>{"direction", "desc"}));

        // Dismissed: nothing changes, nothing is sent.
        const int sent = fx->service.requests("GET", "/api/m/tasks").size();
        // No pick is queued, which the scripted dialogs treat as dismissal.
        awaitTask(list->pickSort());
        QCOMPARE(list->direction(), QStringLiteral("desc"));
        QCOMPARE(fx->service.requests("GET", "/api/m/tasks").size(), sent);
    }

    void pageSizePicker()
    {
        seedTasks(30);
        list->setInputs(eventId, "all", 0);
        QVERIFY(settle());
        list->next();
        QVERIFY(settle());
        // Re-picking the current size 25 still resets the page from 2 to 1.
        dialogs->picks.enqueue(QVariant(25));
        awaitTask(list->pickPageSize());
        QCOMPARE(list->page(), 1);
        QStringList shown;
        for (const QVariant &o : dialogs->pickCalls.last().options)
            shown << o.toMap().value("label").toString();
        QCOMPARE(shown, (QStringList{"25 per page", "50 per page", "100 per page"}));
        QVERIFY(settle());
        dialogs->picks.enqueue(QVariant(50));
        awaitTask(list->pickPageSize());
        QVERIFY(settle());
        QCOMPARE(list->pageSize(), 50);
        // At 50 per page all 30 tasks fit on one page.
        QCOMPARE(list->model()->rowCount(), 30);
        QCOMPARE(list->pageSizeText(), QStringLiteral("50 per page"));
    }

    void inputRules()
    {
        seedTasks(30);
        list->setInputs(eventId, "all", 0);
        QVERIFY(settle());
        list->next();
        QVERIFY(settle());
        const int sent = fx->service.requests("GET", "/api/m/tasks").size();
        // Event, who and reload counter are all unchanged, so no load starts and no request is
        // sent.
        list->setInputs(eventId, "all", 0);
        QVERIFY(!list->loading());
        QCOMPARE(fx->service.requests("GET", "/api/m/tasks").size(), sent);
        // The reload counter alone keeps the page.
        list->setInputs(eventId, "all", 1);
        QVERIFY(settle());
        QCOMPARE(list->page(), 2);
        QCOMPARE(lastQuery().first(), (QPair<QString, QString>{"page", "2"}));
        // Another `who` returns to page 1; the filter stays.
        list->setStatus("TODO");
        QVERIFY(settle());
        list->next();
        QVERIFY(settle());
        list->setInputs(eventId, "mine", 1);
        QCOMPARE(list->page(), 1);
        QVERIFY(settle());
        QCOMPARE(list->status(), QStringLiteral("TODO"));
        list->next();
        QVERIFY(settle());
        // Changing the event, here to none, also resets to page 1.
        list->setInputs(QString(), "mine", 1);
        QCOMPARE(list->page(), 1);
        QVERIFY(settle());
    }

    void deleteFlows()
    {
        seedTasks(2);
        list->setInputs(eventId, "all", 0);
        QVERIFY(settle());
        QSignalSpy changed(list.get(), &TaskViewsState::changed);
        // Held to check that the DELETE path names the first card's id.
        const QString first = list->model()->tasks().first().id;

        // Not confirmed: no request.
        dialogs->confirms.enqueue(false);
        awaitTask(list->deleteTask(0));
        // The confirm prompt carries the task text; a declined confirm sends nothing.
        QCOMPARE(dialogs->asked.last(), "confirm:" + list->model()->tasks().first().text);
        QCOMPARE(fx->service.requests("DELETE", "/api/m/tasks/*").size(), 0);

        // Failure: an error toast, the card stays.
        fx->service.failNext("DELETE", "/api/m/tasks/*", 1, 500);
        dialogs->confirms.enqueue(true);
        awaitTask(list->deleteTask(0));
        QCOMPARE(fx->service.requests("DELETE", "/api/m/tasks/*").size(), 1);
        QVERIFY(toasts.error());
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(changed.size(), 0);

        // Success: toast, reload, then `changed`.
        toasts.reset();
        dialogs->confirms.enqueue(true);
        awaitTask(list->deleteTask(0));
        QCOMPARE(fx->service.requests("DELETE", "/api/m/tasks/*").last().decodedPath(), "/api/m/tasks/" + first);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(toasts.message(), QStringLiteral("Deleted"));
        QVERIFY(!toasts.error());
        // loading is already true when deleteTask's task finishes, so the reload has started
        // inside the delete flow.
        QVERIFY(list->loading());
        QVERIFY(settle());
        QCOMPARE(list->model()->rowCount(), 1);
    }

    void editFlows()
    {
        seedTasks(1);
        list->setInputs(eventId, "all", 0);
        QVERIFY(settle());
        QSignalSpy changed(list.get(), &TaskViewsState::changed);
        // No edit result is queued, so the edit dialog closes unsaved and changed stays at zero.
        awaitTask(list->editTask(0)); // closed without saving
        QCOMPARE(changed.size(), 0);
        dialogs->edits.enqueue(true);
        awaitTask(list->editTask(0));
        QCOMPARE(dialogs->asked.last(), "edit:" + list->model()->tasks().first().id);
        QCOMPARE(changed.size(), 1);
        QVERIFY(settle());
        // Read-only lists open nothing.
        list->setReadOnly(true);
        dialogs->edits.enqueue(true);
        awaitTask(list->editTask(0));
        QCOMPARE(changed.size(), 1);
        // The queued edit is still unused, so the dialog was never opened.
        QCOMPARE(dialogs->edits.size(), 1);
    }

    void doneWins()
    {
        fx->service.script("GET", "/api/m/tasks",
            fake::Step::reply(200,
                R"({"items":[{"id":"a","text":"x","status":"TODO","done":true,"dueAt":"2020-01-01T05:00:00.000Z","source":"session"},
                              {"id":"b","text":"y","source":"event"},{"id":"c","text":"z","source":"session","session":"Kick-off"}],
                    "total":3,"totalPages":1,"page":1,"counts":{"all":3}})"));
        list->setInputs(eventId, "all", 0);
        QVERIFY(settle());
        const QModelIndex a = list->model()->index(0);
        QCOMPARE(a.data(TaskListModel::StatusRole).toString(), QStringLiteral("DONE"));
        QVERIFY(a.data(TaskListModel::ClosedRole).toBool());
        QCOMPARE(a.data(TaskListModel::SourceKeyRole).toString(), QStringLiteral("task_from_session"));
        const QModelIndex b = list->model()->index(1);
        QCOMPARE(b.data(TaskListModel::StatusRole).toString(), QStringLiteral("TODO"));
        QCOMPARE(b.data(TaskListModel::SourceKeyRole).toString(), QStringLiteral("task_from_event"));
        const QModelIndex c = list->model()->index(2);
        QCOMPARE(c.data(TaskListModel::SourceKeyRole).toString(), QString());
        QCOMPARE(c.data(TaskListModel::SourceTextRole).toString(), QStringLiteral("Kick-off"));
    }
};

// Runs the tests without a GUI application; the moc include supplies the Q_OBJECT code for this
// class.
QTEST_GUILESS_MAIN(TestTaskViews)
#include "tst_task_views.moc"
