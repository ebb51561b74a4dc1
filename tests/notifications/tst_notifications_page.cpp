/*
 * Exercises NotificationsState and its list model: loading, tapping, mark-all, removal and the
 * unread count, both directly and through the QML notifications screen in a NavHarness view. It
 * also covers openNotificationTarget's routing. Each test builds a new fake service, a loaded
 * harness, a state and a QAbstractItemModelTester that fails the test on any inconsistent model
 * signal; cleanup tears them down in reverse. Helpers add notifications with ages relative to now,
 * find row and text items in the scene, drive mouse drags, and use a marker request to be sure
 * earlier requests have reached the service.
 */
#include "api.h"
#include "app_services.h"
#include "files_intent.h"
#include "i18n.h"
#include "navigation.h"
#include "notifications_state.h"
#include "open_notification_target.h"

#include "events/events_fixture.h"
#include "nav_harness.h"

#include "shorthands.h"
#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using quillory::test::awaitTask;
using quillory::test::EventsFixture;
using quillory::test::NavHarness;

class TestNotificationsPage : public QObject {
    Q_OBJECT

    std::unique_ptr<EventsFixture> fx;
    std::unique_ptr<NavHarness> nav;
    std::unique_ptr<NotificationsState> state;
    std::unique_ptr<QAbstractItemModelTester> tester;

    // createdAt is set minutesAgo minutes before the current UTC time; for 90 that is 5400 seconds
    // back. Returns the id the fake service assigned.
    QString add(const QString &type, bool read, const QJsonObject &data, int minutesAgo)
    {
        const QString at = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo).toString(Qt::ISODateWithMs);
        return fx->service.addNotification({{"type", type}, {"read", read}, {"createdAt", at}, {"data", data}})
            .value("id")
            .toString();
    }

    void loadPage()
    {
        awaitTask(state->load());
        QCOMPARE(state->status(), NotificationsState::List);
    }

    // QML types get class names that start with the component name, so a prefix match finds
    // NotificationRow instances. The search does not descend into a row it has already found.
    static QList<QQuickItem *> rowsOf(QQuickItem *item)
    {
        QList<QQuickItem *> out;
        for (QQuickItem *child : item->childItems()) {
            if (QByteArray(child->metaObject()->className()).startsWith("NotificationRow"))
                out.append(child);
            else
                out += rowsOf(child);
        }
        return out;
    }

    // The visible text items under `item` that show `text`.
    static QList<QQuickItem *> textsOf(QQuickItem *item, const QString &text)
    {
        QList<QQuickItem *> out;
        for (QQuickItem *child : item->childItems()) {
            if (child->isVisible() && child->property("text").toString() == text)
                out.append(child);
            out += textsOf(child, text);
        }
        return out;
    }

    // A mouse drag across the middle of the row, `dx` points long.
    void drag(QQuickItem *row, int dx)
    {
        // The drag starts near the edge opposite its direction, so a drag of up to 80 % of the
        // width stays on the row. For a 400-wide row and dx -320 it runs from x 360 to x 40, in 20
        // moves with 5 ms between them.
        const qreal x = dx < 0 ? row->width() * 0.9 : row->width() * 0.1;
        const QPoint from = row->mapToScene(QPointF(x, row->height() / 2)).toPoint();
        QTest::mousePress(nav->view.get(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= 20; ++i)
            QTest::mouseMove(nav->view.get(), from + QPoint(dx * i / 20, 0), 5);
        QTest::mouseRelease(nav->view.get(), Qt::LeftButton, {}, from + QPoint(dx, 0), 5);
    }

    // Every request sent before a marker request has arrived once the marker has.
    void waitForMarker()
    {
        // The log is cleared first, so afterwards it holds only the marker and whatever arrives
        // after it.
        fx->service.clearLog();
        awaitTask(services().api().unreadCount());
    }

private slots:
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }

    void init()
    {
        fx = std::make_unique<EventsFixture>();
        nav = std::make_unique<NavHarness>();
        QVERIFY(nav->load());
        state = std::make_unique<NotificationsState>();
        // QtTest reporting mode turns any model rule broken during the test into a test failure.
        tester = std::make_unique<QAbstractItemModelTester>(
            state->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    void cleanup()
    {
        tester.reset();
        state.reset();
        nav.reset();
        fx.reset();
        // The files intent lives in the shared services and some tests set it, so it is cleared to
        // keep tests from affecting each other.
        services().filesIntent().clear();
    }

    void loadsEveryRowInOrder()
    {
        // The older, read row is added first, yet the model lists the newer one at index 0: newest
        // first.
        add("event_shared", true, {{"byName", "Dan"}, {"eventName", "Sprint"}, {"eventId", "e1"}}, 90);
        add("file_added", false, {{"byName", "Pim"}, {"docName", "plan.pdf"}}, 3);
        // Before any load the state reports Loading.
        QCOMPARE(state->status(), NotificationsState::Loading);
        loadPage();
        // One of the two rows is unread, and a non-zero unread count is what makes canReadAll
        // true.
        QCOMPARE(state->unread(), 1);
        QVERIFY(state->canReadAll());
        auto *model = state->model();
        QCOMPARE(model->rowCount(), 2);
        const QModelIndex first = model->index(0);
        QCOMPARE(first.data(NotificationsModel::TextRole).toString(), QStringLiteral("Pim added the file “plan.pdf”"));
        QCOMPARE(first.data(NotificationsModel::AgeRole).toString(), QStringLiteral("3 min ago"));
        QCOMPARE(first.data(NotificationsModel::ReadRole).toBool(), false);
        QCOMPARE(model->index(1).data(NotificationsModel::IconRole).toString(), QStringLiteral("event"));
        // 90 minutes shows as "1 h ago": the age is given in whole hours once it passes an hour.
        QCOMPARE(model->index(1).data(NotificationsModel::AgeRole).toString(), QStringLiteral("1 h ago"));
        const auto sent = fx->service.requests("GET", "/api/notifications");
        QCOMPARE(sent.size(), 1);
        // The list is fetched once, with a page limit of 40.
        QCOMPARE(sent.first().queryValue("limit"), QStringLiteral("40"));
    }

    void textsFollowTheLanguage()
    {
        add("file_shared", true, {{"byName", "Dan"}, {"docName", "brief.pdf"}}, 2);
        loadPage();
        QSignalSpy changed(state->model(), &QAbstractItemModel::dataChanged);
        // Changing the language must emit dataChanged so views redraw the age texts, which then
        // read in German until English is set back.
        QVERIFY(awaitTask(services().i18n().setLang(QStringLiteral("de"))));
        QVERIFY(!changed.isEmpty());
        QCOMPARE(state->model()->index(0).data(NotificationsModel::AgeRole).toString(), QStringLiteral("vor 2 Min."));
        QVERIFY(awaitTask(services().i18n().setLang(QStringLiteral("en"))));
        QCOMPARE(state->model()->index(0).data(NotificationsModel::AgeRole).toString(), QStringLiteral("2 min ago"));
    }

    void tapUnreadMarksReadThenOpens()
    {
        const QString id
            = add("event_shared", false, {{"eventId", "e7"}, {"eventName", "Pitch"}, {"eventKind", "INTERVIEW"}}, 5);
        add("session_failed", false, {{"sessionId", "s1"}}, 6);
        loadPage();
        QCOMPARE(state->unread(), 2);
        QSignalSpy unread(state.get(), &NotificationsState::unreadChanged);
        // The tap marks the row read locally, lowers unread, emits unreadChanged once and
        // navigates, all synchronously.
        state->tap(id);
        // At once, before any reply.
        QCOMPARE(state->unread(), 1);
        QCOMPARE(unread.size(), 1);
        QVERIFY(state->model()->index(0).data(NotificationsModel::ReadRole).toBool());
        QVERIFY(NavHarness::topIs("EventDetailScreen"));
        QCOMPARE(NavHarness::top()->property("eventId").toString(), QStringLiteral("e7"));
        QCOMPARE(NavHarness::top()->property("name").toString(), QStringLiteral("Pitch"));
        QCOMPARE(NavHarness::top()->property("single").toBool(), true);

        QVERIFY(fx->service.waitForRequestsOnLoop("POST", "/api/notifications/read", 1));
        const auto posts = fx->service.requests("POST", "/api/notifications/read");
        QCOMPARE(posts.size(), 1);
        // The read request names only the tapped id, not every unread row.
        QCOMPARE(posts.first().json(), (QJsonObject{{"ids", QJsonArray{id}}}));
        // The service applies the request after it has logged it.
        const auto onlyTappedRead = [&] {
            for (const auto &n : fx->service.notifications()) {
                const QJsonObject o = n.toObject();
                // A notification passes when it is read exactly when it is the tapped one, so the
                // other unread row must still be unread.
                if (o.value("read").toBool() != (o.value("id").toString() == id))
                    return false;
            }
            return true;
        };
        QTRY_VERIFY(onlyTappedRead());
    }

    void tapReadOnlyOpens()
    {
        add("session_failed", true, {{"sessionId", "s9"}, {"title", "Opening"}}, 5);
        loadPage();
        state->tap(state->model()->index(0).data(NotificationsModel::IdRole).toString());
        // Tapping a row that is already read only navigates; the count and the server are
        // untouched.
        QCOMPARE(state->unread(), 0);
        QVERIFY(NavHarness::topIs("SessionDetailScreen"));
        QCOMPARE(NavHarness::top()->property("sessionId").toString(), QStringLiteral("s9"));
        QCOMPARE(NavHarness::top()->property("title").toString(), QStringLiteral("Opening"));
        // The notification carries no start time, so none is passed to the session page.
        QVERIFY(NavHarness::top()->property("startSec").isNull());
        waitForMarker();
        QCOMPARE(fx->service.requests("POST", "/api/notifications/read").size(), 0);
    }

    void markAllReadsEveryRow()
    {
        add("file_added", false, {{"docName", "a"}}, 1);
        add("file_shared", false, {{"docName", "b"}}, 2);
        add("event_shared", true, {{"eventId", "e1"}}, 3);
        loadPage();
        QCOMPARE(state->unread(), 2);
        state->markAll();
        QCOMPARE(state->unread(), 0);
        QVERIFY(!state->canReadAll());
        // All three rows are read afterwards, including the one that was read before.
        for (int row = 0; row < 3; ++row)
            QVERIFY(state->model()->index(row).data(NotificationsModel::ReadRole).toBool());
        QVERIFY(fx->service.waitForRequestsOnLoop("POST", "/api/notifications/read", 1));
        waitForMarker();
        for (const auto &n : fx->service.notifications())
            QVERIFY(n.toObject().value("read").toBool());
    }

    void markAllSendsOneRequest()
    {
        add("file_added", false, {{"docName", "a"}}, 1);
        loadPage();
        // Clearing the log drops the load's GET, so only requests made by markAll are counted.
        fx->service.clearLog();
        state->markAll();
        QVERIFY(fx->service.waitForRequestsOnLoop("POST", "/api/notifications/read", 1));
        const auto posts = fx->service.requests("POST", "/api/notifications/read");
        QCOMPARE(posts.size(), 1);
        // Mark-all sends one request with an all flag rather than a list of ids.
        QCOMPARE(posts.first().json(), (QJsonObject{{"all", true}}));
    }

    void deletingUnreadLowersCount()
    {
        const QString unreadId = add("file_added", false, {{"docName", "a"}}, 1);
        const QString readId = add("file_shared", true, {{"docName", "b"}}, 2);
        loadPage();
        QCOMPARE(state->unread(), 1);
        // Removing a read row leaves the count as it is; only removing an unread row lowers it.
        state->remove(readId);
        QCOMPARE(state->unread(), 1);
        state->remove(unreadId);
        QCOMPARE(state->unread(), 0);
        QVERIFY(!state->canReadAll());
        QCOMPARE(state->model()->rowCount(), 0);
        // With no rows left the status becomes Empty.
        QCOMPARE(state->status(), NotificationsState::Empty);
        // Each removal sends its own DELETE, so two are expected.
        QVERIFY(fx->service.waitForRequestsOnLoop("DELETE", "/api/notifications/*", 2));
        waitForMarker();
        QCOMPARE(fx->service.notifications().size(), 0);
    }

    void localChangesSurviveFailedRequests()
    {
        const QString id = add("file_added", false, {{"docName", "a"}}, 1);
        loadPage();
        // Both the read request and the delete fail with 500, but the local changes already made
        // are kept, not rolled back.
        fx->service.failNext("POST", "/api/notifications/read", 1, 500);
        fx->service.failNext("DELETE", "/api/notifications/*", 1, 500);
        state->markAll();
        state->remove(id);
        QVERIFY(fx->service.waitForRequestsOnLoop("DELETE", "/api/notifications/*", 1));
        waitForMarker();
        QCOMPARE(state->model()->rowCount(), 0);
        QCOMPARE(state->unread(), 0);
    }

    void countStaysInRange()
    {
        add("file_added", false, {{"docName", "a"}}, 1);
        loadPage();
        // The service said 0 although a row is unread: the count stays at 0.
        fx->service.script("GET", "/api/notifications",
            quillory::fake::Step::reply(200, R"({"items":[{"id":"x","read":false}],"unread":0})"));
        awaitTask(state->load());
        // Tapping the unread row would take the count below 0; it is clamped at 0.
        state->tap(QStringLiteral("x"));
        QCOMPARE(state->unread(), 0);
        fx->service.script("GET", "/api/notifications",
            quillory::fake::Step::reply(200, R"({"items":[{"id":"y","read":false}],"unread":1e12})"));
        awaitTask(state->load());
        // A huge count is capped at kMaxUnread, and tapping still lowers it by one.
        QCOMPARE(state->unread(), NotificationsState::kMaxUnread);
        state->tap(QStringLiteral("y"));
        QCOMPARE(state->unread(), NotificationsState::kMaxUnread - 1);
        // A number beyond every integer reads as a wrong type: 0.
        fx->service.script("GET", "/api/notifications",
            quillory::fake::Step::reply(200, R"({"items":[{"id":"z","read":false}],"unread":1e300})"));
        awaitTask(state->load());
        QCOMPARE(state->unread(), 0);
    }

    // Names from the service cannot reorder the row's sentence: a bidi
    // override is dropped on arrival and a right-to-left name isolated.
    void namesCannotReorderTheRow()
    {
        fx->service.script("GET", "/api/notifications",
            quillory::fake::Step::reply(200,
                R"({"items":[{"id":"b","type":"file_shared","read":false,"createdAt":"2026-01-01T00:00:00Z",)"
                R"("data":{"byName":"\u05d0\u05d1\u05d9","docName":"gnp.\u202efdp.exe"}}],"unread":1})"));
        auto page = navKey().push(notificationsScreenUrl());
        QTRY_VERIFY(NavHarness::topIs("NotificationsScreen"));
        QQuickItem *screen = NavHarness::top();
        QTRY_COMPARE(rowsOf(screen).size(), 1);
        // Geometry is checked only once the page's origin has reached x 0, after the slide-in
        // animation.
        QTRY_COMPARE(screen->mapToScene(QPointF(0, 0)).x(), 0.0); // the page has slid in
        // The expected text wraps the name in U+2068 and U+2069, the Unicode first-strong isolate
        // and pop directional isolate, and shows the file name with its U+202E override removed.
        const QString expected = QChar(0x2068) + QStringLiteral("\u05d0\u05d1\u05d9") + QChar(0x2069)
            + QStringLiteral(" shared the file “gnp.fdp.exe” with you");
        const QList<QQuickItem *> shown = textsOf(rowsOf(screen).first(), expected);
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first()->width() > 0 && shown.first()->height() > 0);
        const QRectF inWindow = shown.first()->mapRectToScene(shown.first()->boundingRect());
        // The row's text must lie fully inside the window, not pushed off-screen by the name.
        QVERIFY(QRectF(0, 0, nav->view->width(), nav->view->height()).contains(inWindow));
    }

    void failedReloadKeepsList()
    {
        add("file_added", false, {{"docName", "a"}}, 1);
        loadPage();
        fx->service.failNext("GET", "/api/notifications", 1, 500);
        awaitTask(state->load());
        // A failed reload after a good load keeps the List status and the old rows, and sets no
        // error text.
        QCOMPARE(state->status(), NotificationsState::List);
        QCOMPARE(state->errorText(), QString());
        QCOMPARE(state->model()->rowCount(), 1);
    }

    void failedFirstLoadOffersRetry()
    {
        add("file_added", false, {{"docName", "a"}}, 1);
        fx->service.failNext("GET", "/api/notifications", 1, 500);
        awaitTask(state->load());
        // When the first load fails there is nothing to show, so the status is Failed with the
        // generic error. Since only one request fails, the retry succeeds and clears the error.
        QCOMPARE(state->status(), NotificationsState::Failed);
        QCOMPARE(state->errorText(), quillory::app::tr(QStringLiteral("err_generic")));
        awaitTask(state->load());
        QCOMPARE(state->status(), NotificationsState::List);
        QCOMPARE(state->errorText(), QString());
    }

    void fileNotificationLeavesOnlyTheShell()
    {
        auto first = navKey().push(eventPageUrl(), {{"eventId", "e1"}});
        auto second = navKey().push(sessionPageUrl(), {{"sessionId", "s1"}});
        // Depth 3: the harness root plus the two pushed pages.
        QCOMPARE(navKey().depth(), 3);
        QSignalSpy intent(&services().filesIntent(), &FilesIntent::changed);
        // A file notification opens nothing itself. It sets the files intent once, with the file
        // name as query and shared scope for file_shared, and pops back to the root page.
        openNotificationTarget(QStringLiteral("file_shared"), {{"docName", "report.pdf"}, {"eventId", "e1"}});
        QCOMPARE(intent.size(), 1);
        QVERIFY(services().filesIntent().pending());
        QCOMPARE(services().filesIntent().q(), QStringLiteral("report.pdf"));
        QCOMPARE(services().filesIntent().scope(), QStringLiteral("shared"));
        QCOMPARE(navKey().depth(), 1);
        QCOMPARE(NavHarness::top()->objectName(), QStringLiteral("firstPage"));

        // With no data the query is empty, and file_added uses the all scope.
        openNotificationTarget(QStringLiteral("file_added"), {});
        QCOMPARE(services().filesIntent().q(), QString());
        QCOMPARE(services().filesIntent().scope(), QStringLiteral("all"));
    }

    // On the page itself: a mouse drag from the end edge toward the start
    // removes the row; one the other way removes nothing.
    void rowsSwipeAwayTowardTheStartOnly()
    {
        const QString kept = add("task_assigned", true, {}, 1); // a tap on it would go nowhere
        const QString swiped = add("file_added", false, {}, 2);
        auto page = navKey().push(notificationsScreenUrl());
        QTRY_VERIFY(NavHarness::topIs("NotificationsScreen"));
        QQuickItem *screen = NavHarness::top();
        QTRY_COMPARE(rowsOf(screen).size(), 2);
        // The page has slid in.
        QTRY_COMPARE(screen->mapToScene(QPointF(0, 0)).x(), 0.0);
        QQuickItem *keptRow = nullptr;
        QQuickItem *swipedRow = nullptr;
        for (QQuickItem *row : rowsOf(screen))
            (row->property("notificationId").toString() == kept ? keptRow : swipedRow) = row;
        QVERIFY(keptRow && swipedRow);
        // The screen builds its own NotificationsState, separate from the test's state, so counts
        // are read from it.
        auto *pageState = screen->property("pageState").value<NotificationsState *>();
        QVERIFY(pageState);
        QCOMPARE(pageState->unread(), 1);

        // Both drags cover 80 % of the row width. The rightward one must remove nothing; the
        // leftward one removes the swiped row. As that was the only unread row, unread drops to 0.
        drag(keptRow, int(keptRow->width() * 0.8));
        drag(swipedRow, -int(swipedRow->width() * 0.8));
        QTRY_COMPARE(pageState->model()->rowCount(), 1);
        QCOMPARE(pageState->unread(), 0);
        QVERIFY(fx->service.waitForRequestsOnLoop("DELETE", "/api/notifications/*", 1));
        waitForMarker();
        // Only the kept notification is left on the service, and it is also the model's only row.
        QCOMPARE(fx->service.notifications().size(), 1);
        QCOMPARE(fx->service.notifications().first().toObject().value("id").toString(), kept);
        QCOMPARE(pageState->model()->index(0).data(NotificationsModel::IdRole).toString(), kept);
    }

    void noIdsNoNavigation()
    {
        // A session notification without a sessionId navigates nowhere and sets no files intent.
        openNotificationTarget(QStringLiteral("session_failed"), {{"title", "x"}});
        QCOMPARE(navKey().depth(), 1);
        QVERIFY(!services().filesIntent().pending());
    }
};

QTEST_MAIN(TestNotificationsPage)
#include "tst_notifications_page.moc"
