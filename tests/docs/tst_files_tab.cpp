/*
 * Tests the files tab state against a fake docs service and a fake clock: search debounce, paging
 * through load and loadMore, errors during retries, notification intents, scope picking, the add
 * flow, and the shared-pill text. Each test gets a fresh fixture, clock, tab, dialogs and model
 * tester from init. Cleanup tears them down in reverse order and clears the shared files intent so
 * no request leaks into the next test. ScriptedFilesDialogs stands in for the user: it records
 * what was offered and added, and answers picks from a queue.
 */
#include "app_services.h"
#include "files_intent.h"
#include "files_tab_state.h"
#include "i18n.h"

#include "events/events_fixture.h"
#include "support/fake_clock.h"

#include "shorthands.h"
#include <QAbstractItemModelTester>
#include <QQueue>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using quillory::fake::Step;
using quillory::test::awaitTask;

namespace {
// Dialog double that answers pick from queued replies and records each call instead of showing any
// UI.
struct ScriptedFilesDialogs : FilesDialogs {
    // Replies are consumed in order by pick; once the queue is empty pick returns nullopt, which
    // the tab treats as a dismissed picker.
    QQueue<std::optional<QVariant>> picks;
    QList<QVariantList> offered;
    QStringList added; // "<eventId>|<targetName>"
    // Optional hook run inside addFiles, so a test can inspect the tab while the add screen counts
    // as open.
    std::function<void()> whileOpen;

    QCoro::Task<std::optional<QVariant>> pick(QVariantList options, QString, QVariant) override
    {
        // Recorded before answering, so tests can check what was offered even when no reply is
        // queued.
        offered << options;
        co_return picks.isEmpty() ? std::nullopt : picks.dequeue();
    }
    QCoro::Task<> addFiles(QString eventId, QString targetName) override
    {
        added << eventId + QLatin1Char('|') + targetName;
        if (whileOpen)
            whileOpen();
        co_return;
    }
};
} // namespace

class TestFilesTab : public QObject {
    Q_OBJECT

    std::unique_ptr<quillory::test::EventsFixture> fx;
    std::unique_ptr<quillory::test::FakeClock> clock;
    std::unique_ptr<FilesTabState> tab;
    // Checks the tab's model for consistency throughout each test; it is reset first in cleanup
    // because it watches the model owned by tab.
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::shared_ptr<ScriptedFilesDialogs> dialogs;

    // Each createdAt lies 60*i seconds before the same base time, so index 0 is newest and index i
    // is i minutes older.
    void seedFiles(int n)
    {
        for (int i = 0; i < n; ++i) {
            // Zero padding makes i=7 give file-007.pdf, so names sort like their indexes up to
            // 999.
            fx->service.addDoc({{"name", QStringLiteral("file-%1.pdf").arg(i, 3, 10, QLatin1Char('0'))},
                {"createdAt",
                    QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(-60 * i).toString(Qt::ISODate)},
                {"creatorId", fx->userId}});
        }
        // Seeding must not count toward the request checks that follow.
        fx->service.clearLog();
    }
    // Counts GET requests to the files endpoint made since the last clearLog.
    int fileRequests() const { return int(fx->service.requests("GET", "/api/docs/files").size()); }
    void waitForFileRequests(int n) { QVERIFY(fx->service.waitForRequestsOnLoop("GET", "/api/docs/files", n)); }

private slots:
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }
    void init()
    {
        fx = std::make_unique<quillory::test::EventsFixture>();
        clock = std::make_unique<quillory::test::FakeClock>();
        services().setClock(clock.get());
        tab = std::make_unique<FilesTabState>();
        dialogs = std::make_shared<ScriptedFilesDialogs>();
        tab->setDialogs(dialogs);
        tester = std::make_unique<QAbstractItemModelTester>(tab->model());
    }
    void cleanup()
    {
        tester.reset();
        tab.reset();
        // The clock is removed from services before it is destroyed, so services never keep a
        // pointer to a freed clock.
        services().setClock(nullptr);
        clock.reset();
        fx.reset();
        services().filesIntent().clear();
    }

    // Three edits 100 ms apart each restart the wait: nothing is sent 299 ms after the last edit,
    // one request at 300 ms, carrying only the final text "fil".
    void typingSendsOneSearch()
    {
        tab->edited(QStringLiteral("f"));
        clock->advance(100);
        tab->edited(QStringLiteral("fi"));
        clock->advance(100);
        tab->edited(QStringLiteral("fil"));
        clock->advance(299);
        QCOMPARE(fileRequests(), 0);
        clock->advance(1);
        waitForFileRequests(1);
        QCOMPARE(fileRequests(), 1);
        QCOMPARE(fx->service.requests("GET", "/api/docs/files")[0].queryValue("q"), QStringLiteral("fil"));
    }

    // With 120 files the first load holds 50. A stalled loadMore is overtaken by a full load; once
    // released, its page must not be appended, so the count stays 50 and loadingMore is cleared.
    void fullLoadDropsARunningPage()
    {
        seedFiles(120);
        awaitTask(tab->load());
        QCOMPARE(tab->model()->count(), 50);
        fx->service.script("GET", "/api/docs/files", Step::stall());
        auto page = tab->loadMore();
        waitForFileRequests(2);
        QVERIFY(tab->loadingMore());
        awaitTask(tab->load());
        fx->service.releaseStalls();
        awaitTask(std::move(page));
        QCOMPARE(tab->model()->count(), 50);
        QCOMPARE(tab->model()->at(49).name, QStringLiteral("file-049.pdf"));
        QVERIFY(!tab->loadingMore());
    }

    // When totalCount equals the held count (3), loadMore sends nothing, so only the first load's
    // request is logged.
    void allHeldAsksNothing()
    {
        seedFiles(3);
        awaitTask(tab->load());
        QCOMPARE(tab->totalCount(), 3);
        awaitTask(tab->loadMore());
        QCOMPARE(fileRequests(), 1);
    }

    // load(true) keeps the old list while it runs, and loadMore is refused meanwhile. After it
    // lands, three pages fill 50+50+20=120 in order, the last asking offset 100.
    void keptFullLoadHoldsPagesBack()
    {
        seedFiles(120);
        awaitTask(tab->load());
        fx->service.script("GET", "/api/docs/files", Step::stall());
        auto reload = tab->load(true);
        waitForFileRequests(2);
        QVERIFY(tab->hasFiles()); // the old list stays while it runs
        awaitTask(tab->loadMore());
        QCOMPARE(fileRequests(), 2); // no page while the full load runs
        fx->service.releaseStalls();
        awaitTask(std::move(reload));
        awaitTask(tab->loadMore());
        awaitTask(tab->loadMore());
        awaitTask(tab->loadMore());
        QCOMPARE(tab->model()->count(), 120);
        for (int i = 0; i < 120; ++i)
            QCOMPARE(tab->model()->at(i).name, QStringLiteral("file-%1.pdf").arg(i, 3, 10, QLatin1Char('0')));
        QCOMPARE(fx->service.requests("GET", "/api/docs/files").last().queryValue("offset"), QStringLiteral("100"));
    }

    // A failed load keeps its error and empty list during a stalled retry; only the successful
    // reply clears the error and fills the list.
    void retryKeepsTheErrorUntilTheReply()
    {
        fx->service.failNext("GET", "/api/docs/files", 1, 500);
        awaitTask(tab->load());
        QVERIFY(!tab->loadError().isEmpty());
        QVERIFY(!tab->hasFiles());
        fx->service.script("GET", "/api/docs/files", Step::stall());
        auto retry = tab->load();
        waitForFileRequests(2);
        QVERIFY(!tab->loadError().isEmpty());
        QVERIFY(!tab->hasFiles());
        fx->service.releaseStalls();
        awaitTask(std::move(retry));
        QVERIFY(tab->loadError().isEmpty());
        QVERIFY(tab->hasFiles());
    }

    // A failing kept reload leaves the two held files in place.
    void keptLoadFailureKeepsTheList()
    {
        seedFiles(2);
        awaitTask(tab->load());
        fx->service.failNext("GET", "/api/docs/files", 1, 500);
        awaitTask(tab->load(true));
        QVERIFY(tab->hasFiles());
        QCOMPARE(tab->model()->count(), 2);
    }

    // Setting the intent is consumed at once (pending turns false), sets scope and query, emits
    // queryRequested once and triggers one load; advancing 600 ms past the debounce must not send
    // a second search.
    void notificationRequestRunsOneLoad()
    {
        tab->start();
        waitForFileRequests(1);
        QVERIFY(QTest::qWaitFor([&] { return tab->hasFiles(); }));
        fx->service.clearLog();
        QSignalSpy asked(tab.get(), &FilesTabState::queryRequested);
        services().filesIntent().set(QStringLiteral("Acme brief.pdf"), QStringLiteral("shared"));
        QVERIFY(!services().filesIntent().pending());
        QCOMPARE(tab->currentScope(), QStringLiteral("shared"));
        QCOMPARE(tab->query(), QStringLiteral("Acme brief.pdf"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0][0].toString(), QStringLiteral("Acme brief.pdf"));
        waitForFileRequests(1);
        clock->advance(600);
        QTest::qWait(0);
        QCOMPARE(fileRequests(), 1);
        const auto sent = fx->service.requests("GET", "/api/docs/files")[0];
        QCOMPARE(sent.queryValue("scope"), QStringLiteral("shared"));
        QCOMPARE(sent.queryValue("q"), QStringLiteral("Acme brief.pdf"));
    }

    // Picking the scope already shown sends nothing; switching to "mine" sends one request with
    // that scope.
    void sameScopeDoesNotReload()
    {
        tab->pickScope(QStringLiteral("all"));
        QCOMPARE(fileRequests(), 0);
        tab->pickScope(QStringLiteral("mine"));
        waitForFileRequests(1);
        QCOMPARE(fx->service.requests("GET", "/api/docs/files")[0].queryValue("scope"), QStringLiteral("mine"));
    }

    // With only a viewer-access event, add skips the picker and opens the add screen with an empty
    // event id and the no-destination label.
    void onlyViewerEventsGoStraightToTheAddScreen()
    {
        fx->service.addEvent({{"name", "Shared"}, {"access", "viewer"}});
        awaitTask(tab->loadEvents());
        awaitTask(tab->load());
        fx->service.clearLog();
        bool clearedWhileClosing = false;
        // Records whether the list was empty at the moment the add screen is open.
        dialogs->whileOpen = [&] { clearedWhileClosing = !tab->hasFiles(); };
        awaitTask(tab->add());
        QVERIFY(dialogs->offered.isEmpty());
        QCOMPARE(dialogs->added, QStringList{"|" + quillory::app::tr("files_dest_none")});
        // Closing reloads the events and the list, without clearing it first.
        QVERIFY(fx->service.waitForRequestsOnLoop("GET", "/api/events", 1));
        QCOMPARE(fileRequests(), 1);
        QVERIFY(!clearedWhileClosing);
        QVERIFY(tab->hasFiles());
    }

    // The picker offers "no event" first plus the one writable event, leaving out the viewer
    // event; the picked id and name reach addFiles.
    void pickedEventIsTheTarget()
    {
        const QString id = fx->service.addEvent({{"name", "Weekly"}}).value("id").toString();
        fx->service.addEvent({{"name", "Shared"}, {"access", "viewer"}});
        awaitTask(tab->loadEvents());
        dialogs->picks.enqueue(QVariant(id));
        awaitTask(tab->add());
        QCOMPARE(dialogs->offered.size(), 1);
        QCOMPARE(dialogs->offered[0].size(), 2); // "no event" and the writable one
        QCOMPARE(dialogs->offered[0][0].toMap().value("value").toString(), QString());
        QCOMPARE(dialogs->added, QStringList{id + "|Weekly"});

        dialogs->added.clear();
        // The queue is empty now, so pick returns nullopt and addFiles is never called.
        awaitTask(tab->add()); // dismissed
        QVERIFY(dialogs->added.isEmpty());
    }

    // Only a real bool true counts as shared, the string "true" does not. An empty sharedBy falls
    // back to creator, and sharedVia picks the suffix, with none when it is null.
    void sharedPill_data()
    {
        QTest::addColumn<QVariantMap>("doc");
        QTest::addColumn<QString>("text");
        QTest::newRow("not shared") << QVariantMap{{"shared", false}, {"sharedBy", "Dan"}} << "";
        QTest::newRow("shared as text is not shared") << QVariantMap{{"shared", "true"}, {"sharedBy", "Dan"}} << "";
        QTest::newRow("via file") << QVariantMap{{"shared", true}, {"sharedBy", "Dan"}, {"sharedVia", "file"}}
                                  << "Shared by Dan · this file";
        QTest::newRow("via event, creator") << QVariantMap{{"shared", true}, {"sharedBy", ""}, {"creator", "Pim"},
            {"sharedVia", "event"}} << "Shared by Pim · through its event";
        QTest::newRow("no via") << QVariantMap{{"shared", true}, {"creator", "Pim"}, {"sharedVia", QVariant()}}
                                << "Shared by Pim";
    }
    void sharedPill()
    {
        QFETCH(QVariantMap, doc);
        QFETCH(QString, text);
        QCOMPARE(tab->sharedText(doc), text);
    }
};

QTEST_MAIN(TestFilesTab)
#include "tst_files_tab.moc"
