/*
 * Tests the search screen state against a fake service holding one event with two done sessions,
 * and drives its debounce with a fake clock that each test installs in the services. A test types
 * through edited(), advances the clock by kDebounceMs, then waits on the searchFinished spy before
 * it reads the results model. QAbstractItemModelTester checks that model's signals the whole time.
 * The request log of GET /api/search shows how many searches reached the service and with which
 * query. Two tests load the navigation QML to check that a hit opens the session page and that the
 * search page takes typed keys.
 */
#include "api.h"
#include "app_services.h"
#include "i18n.h"
#include "navigation.h"
#include "search_screen_state.h"
#include "toast_queue.h"

#include "events/events_fixture.h"
#include "notifications/nav_harness.h"
#include "support/fake_clock.h"

#include "shorthands.h"
#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using quillory::fake::Step;
using quillory::test::EventsFixture;
using quillory::test::FakeClock;
using quillory::test::NavHarness;

class TestSearchScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<EventsFixture> fx;
    // Handed to services() in init and taken back in cleanup before it is freed.
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<SearchScreenState> state;
    // Fails the running test on any inconsistent signal from the results model. It watches the
    // model, so it is destroyed before the state.
    std::unique_ptr<QAbstractItemModelTester> tester;
    // Counts every searchFinished since init, including finishes whose reply was dropped.
    std::unique_ptr<QSignalSpy> finished;

    // The GET /api/search requests since the last clearLog, in the order they were sent.
    QList<quillory::fake::RecordedRequest> searches() const { return fx->service.requests("GET", "/api/search"); }

    // Types `text` and lets the debounce run out.
    void type(const QString &text)
    {
        state->edited(text);
        // Exactly kDebounceMs fires the pending search; fastTypingSendsOneRequest shows that one
        // millisecond less does not.
        clock->advance(SearchScreenState::kDebounceMs);
    }
    bool waitFinished(int n)
    {
        // Polls for up to 10 seconds. n counts from init, so a test's second search needs
        // waitFinished(2).
        return QTest::qWaitFor([&] { return finished->size() >= n; }, 10000);
    }
    QStringList titles() const
    {
        QStringList out;
        for (const SearchHit &h : state->model()->hits())
            out << h.title;
        return out;
    }

private slots:
    // English is loaded once for all tests, so the toast test compares against the English generic
    // error.
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }

    void init()
    {
        fx = std::make_unique<EventsFixture>();
        clock = std::make_unique<FakeClock>();
        // The clock is installed before the state is built, so the state's debounce timer runs on
        // the fake clock.
        services().setClock(clock.get());
        const QString event = fx->service.addEvent({{"name", "Weekly"}, {"kind", "MEETING"}}).value("id").toString();
        const QString planning
            = fx->service.addSession(event, {{"title", "Planning"}, {"status", "DONE"}}).value("id").toString();
        // The second line of "Planning" starts at 27 s, which gives the 00:27 event line and the
        // startSec the page opens at. The third line holds the text that queryIsFullyEncoded
        // searches for.
        fx->service.setSessionDetail(planning,
            QJsonArray{QJsonObject{{"idx", 0}, {"startSec", 0}, {"endSec", 27}, {"text", "Welcome, everyone"}},
                QJsonObject{{"idx", 1}, {"startSec", 27}, {"endSec", 80}, {"text", "Uploads resume after a drop"}},
                QJsonObject{{"idx", 2}, {"startSec", 80}, {"endSec", 95}, {"text", "A b&c+d is the odd name"}}},
            QJsonValue::Null);
        const QString budget
            = fx->service.addSession(event, {{"title", "Budget review"}, {"status", "DONE"}}).value("id").toString();
        // "Budget review" has one line, which "num" matches in olderReplyIsDropped.
        fx->service.setSessionDetail(budget,
            QJsonArray{QJsonObject{{"idx", 0}, {"startSec", 0}, {"endSec", 10}, {"text", "Numbers first"}}},
            QJsonValue::Null);
        // Drops the setup requests, so searches() counts only the test's own.
        fx->service.clearLog();
        state = std::make_unique<SearchScreenState>();
        tester = std::make_unique<QAbstractItemModelTester>(
            state->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        finished = std::make_unique<QSignalSpy>(state.get(), &SearchScreenState::searchFinished);
    }
    // Teardown runs in reverse order: the spy and tester go before the state they watch, the state
    // goes before the clock its timer runs on, and the clock is removed from the services before
    // it is freed.
    void cleanup()
    {
        finished.reset();
        tester.reset();
        state.reset();
        services().setClock(nullptr);
        clock.reset();
        fx.reset();
    }

    // Each edit restarts the debounce. After "u", 100 ms, "up", 200 ms and " upl ", loading turns
    // true only kDebounceMs after the last edit, and one request carries the trimmed "upl".
    void fastTypingSendsOneRequest()
    {
        state->edited("u");
        clock->advance(100);
        state->edited("up");
        clock->advance(200);
        state->edited(" upl ");
        clock->advance(SearchScreenState::kDebounceMs - 1);
        QVERIFY(!state->loading());
        clock->advance(1);
        QVERIFY(state->loading());
        QVERIFY(waitFinished(1));
        QVERIFY(!state->loading());
        QCOMPARE(searches().size(), 1);
        QCOMPARE(searches().first().queryValue("q"), QStringLiteral("upl"));
        QVERIFY(state->hasResults());
        QCOMPARE(titles(), QStringList{"Planning"});
        const QModelIndex hit = state->model()->index(0);
        // The event name joined with the start as mm:ss: 27 s gives "Weekly · 00:27".
        QCOMPARE(hit.data(SearchResultsModel::EventLineRole).toString(), QStringLiteral("Weekly · 00:27"));
        QCOMPARE(hit.data(SearchResultsModel::SnippetRole).toString(), QStringLiteral("Uploads resume after a drop"));
        QCOMPARE(hit.data(SearchResultsModel::StartSecRole).toInt(), 27);
    }

    void shortQueryAsksNothing()
    {
        // "a  " trims to one character: nothing loads and no result state appears, so "numbers" is
        // the first request.
        type("a  ");
        QVERIFY(!state->loading());
        QVERIFY(!state->hasResults());
        type("numbers");
        QVERIFY(waitFinished(1));
        QCOMPARE(searches().size(), 1);
        QCOMPARE(searches().first().queryValue("q"), QStringLiteral("numbers"));
    }

    void queryIsFullyEncoded()
    {
        // The query holds a space, an ampersand and a plus.
        type("a b&c+d");
        QVERIFY(waitFinished(1));
        QCOMPARE(searches().size(), 1);
        const auto sent = searches().first();
        QCOMPARE(sent.queryItems().size(), 1);
        QCOMPARE(sent.queryValue("q"), QStringLiteral("a b&c+d"));
        // Space, & and + become %20, %26 and %2B, so the service reads one item q holding the
        // whole text, not a split at & or + read as a space.
        QCOMPARE(sent.query, QByteArray("q=a%20b%26c%2Bd"));
        QCOMPARE(titles(), QStringList{"Planning"});
    }

    void noHitsShowsTheEmptyState()
    {
        type("zebra");
        QVERIFY(waitFinished(1));
        // hasResults is true once a search has answered, even with zero hits; noHits marks that
        // empty answer.
        QVERIFY(state->hasResults());
        QVERIFY(state->noHits());
    }

    void shorteningClearsAtOnceAndDropsTheLateReply()
    {
        type("upl");
        QVERIFY(waitFinished(1));
        QCOMPARE(state->model()->rowCount(), 1);
        // The next search request waits until releaseStalls.
        fx->service.script("GET", "/api/search", Step::stall());
        type("uplo");
        QVERIFY(QTest::qWaitFor([&] { return fx->service.stalledCount() == 1; }));
        // The previous results stay while the search runs.
        QVERIFY(state->loading());
        QCOMPARE(state->model()->rowCount(), 1);
        // One character clears the results at once, while the stalled "uplo" request is still
        // open.
        type("u");
        QVERIFY(!state->hasResults());
        QCOMPARE(state->model()->rowCount(), 0);
        // The stalled reply gives the second finish but is dropped, so no results come back.
        fx->service.releaseStalls();
        QVERIFY(waitFinished(2));
        QVERIFY(!state->loading());
        QVERIFY(!state->hasResults());
        QCOMPARE(searches().size(), 2);
    }

    void olderReplyIsDropped()
    {
        // Scripted steps apply in order: the "nu" request stalls and the "num" request answers
        // after 1.5 s.
        fx->service.script("GET", "/api/search", Step::stall());
        fx->service.script("GET", "/api/search", Step::delay(1500));
        type("nu");
        QVERIFY(QTest::qWaitFor([&] { return fx->service.stalledCount() == 1; }));
        type("num");
        QVERIFY(fx->service.waitForRequestsOnLoop("GET", "/api/search", 2));
        // "nu" answers first, while the field holds "num", so its hits are dropped; "num" then
        // gives "Budget review".
        fx->service.releaseStalls();
        QVERIFY(waitFinished(1));
        // The reply for "nu" came while the field says "num".
        QVERIFY(!state->loading());
        QVERIFY(!state->hasResults());
        QVERIFY(waitFinished(2));
        QVERIFY(state->hasResults());
        QCOMPARE(titles(), QStringList{"Budget review"});
        QCOMPARE(searches().last().queryValue("q"), QStringLiteral("num"));
    }

    void failureToastsAndKeepsResults()
    {
        type("upl");
        QVERIFY(waitFinished(1));
        // The next search answers with HTTP 500. The spy is made before typing so it catches the
        // toast.
        fx->service.failNext("GET", "/api/search", 1, 500);
        QSignalSpy toasts(&services().toasts(), &ToastQueue::currentChanged);
        type("uplo");
        QVERIFY(waitFinished(2));
        QVERIFY(!state->loading());
        // The hits of "upl" stay after the failed search.
        QCOMPARE(titles(), QStringList{"Planning"});
        QVERIFY(!toasts.isEmpty());
        QCOMPARE(services().toasts().message(), quillory::app::tr(QStringLiteral("err_generic")));
        QVERIFY(services().toasts().error());
    }

    void hitsOpenTheSessionPage()
    {
        NavHarness nav;
        QVERIFY(nav.load());
        type("budget");
        QVERIFY(waitFinished(1));
        QCOMPARE(titles(), QStringList{"Budget review"});
        // The hit for "budget" has no start time, so the page is pushed with a null startSec.
        QVERIFY(state->model()->index(0).data(SearchResultsModel::StartSecRole).isNull());
        state->open(0);
        QVERIFY(NavHarness::topIs("SessionDetailScreen"));
        QQuickItem *page = NavHarness::top();
        QCOMPARE(page->property("title").toString(), QStringLiteral("Budget review"));
        QVERIFY(!page->property("sessionId").toString().isEmpty());
        QVERIFY(page->property("startSec").isNull());
        // Back to the root page, depth 1, before the next search.
        navKey().pop();
        QTRY_COMPARE(navKey().depth(), 1);

        // "resume" matches the line at 27 s, so the page gets startSec 27.
        type("resume");
        QVERIFY(waitFinished(2));
        state->open(0);
        QVERIFY(NavHarness::topIs("SessionDetailScreen"));
        QCOMPARE(NavHarness::top()->property("startSec").toInt(), 27);
        QCOMPARE(NavHarness::top()->property("title").toString(), QStringLiteral("Planning"));
    }

    // The page as the user meets it: the field has the focus, and what is
    // typed into it is searched once the typing stops.
    void pageTakesTypingAtOnce()
    {
        NavHarness nav;
        QVERIFY(nav.load());
        // Key clicks reach the focused field only while the window is active.
        nav.view->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(nav.view.get()));
        auto page = navKey().push(QUrl(QStringLiteral("qrc:/qt/qml/Quillory/screens/search/SearchScreen.qml")));
        QTRY_VERIFY(NavHarness::topIs("SearchScreen"));
        QQuickItem *screen = NavHarness::top();
        auto *field = screen->findChild<QQuickItem *>(QStringLiteral("searchField"));
        QVERIFY(field);
        // Typed once the push has ended, and the field still has the keys then.
        QTRY_VERIFY(screen->x() == 0 && screen->opacity() == 1);
        QTRY_VERIFY(field->hasActiveFocus());
        auto *pageState = screen->property("searchState").value<SearchScreenState *>();
        QVERIFY(pageState);
        QSignalSpy done(pageState, &SearchScreenState::searchFinished);
        // The trailing space is trimmed, so the query sent is "budget".
        for (const char c : QByteArrayLiteral("budget "))
            QTest::keyClick(nav.view.get(), c);
        // No request is sent until the debounce runs out on the fake clock.
        QVERIFY(searches().isEmpty());
        clock->advance(SearchScreenState::kDebounceMs);
        QVERIFY(done.wait(10000));
        QCOMPARE(searches().size(), 1);
        QCOMPARE(searches().first().queryValue("q"), QStringLiteral("budget"));
        QCOMPARE(pageState->model()->rowCount(), 1);
    }

    // The debounce timer lives on the fake clock; destroying the state must remove it, so the
    // timer cannot fire into a deleted state.
    void timerGoesWithThePage()
    {
        state->edited("upl");
        QCOMPARE(clock->pendingTimers(), 1);
        state.reset();
        QCOMPARE(clock->pendingTimers(), 0);
    }
};

QTEST_MAIN(TestSearchScreen)
#include "tst_search_screen.moc"
