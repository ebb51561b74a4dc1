/*
 * Drives NotificationBellState against a fake notification service, a fake clock and a Qt
 * lifecycle object placed in the shared services, and checks when it polls the unread-count
 * endpoint and how the badge shows the reply. Each test gets new fakes in init. They are installed
 * before the bell is built and removed only after cleanup has destroyed it. Tests start the bell
 * and then wait on its polled signal with nextPoll, which also fails if more polls than expected
 * have arrived.
 */
#include "api.h"
#include "app_lifecycle.h"
#include "app_services.h"
#include "i18n.h"
#include "navigation.h"
#include "notification_bell_state.h"

#include "events/events_fixture.h"
#include "nav_harness.h"
#include "support/fake_clock.h"

#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using quillory::test::EventsFixture;
using quillory::test::FakeClock;
using quillory::test::NavHarness;

class TestNotificationBell : public QObject {
    Q_OBJECT

    std::unique_ptr<EventsFixture> fx;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<QtAppLifecycle> lifecycle;
    std::unique_ptr<NotificationBellState> bell;

    // Counts the unread-count GETs the fake service has logged, so a test can check how many polls
    // reached the server, not just how many signals fired.
    int polls() const { return int(fx->service.requests("GET", "/api/notifications/unread-count").size()); }

    // Each added notification is unread and of the same type, with a fixed timestamp; n of 0 adds
    // nothing.
    void addUnread(int n)
    {
        for (int i = 0; i < n; ++i)
            fx->service.addNotification(
                {{"type", "file_added"}, {"read", false}, {"createdAt", "2026-01-01T00:00:00Z"}});
    }

    // Waits for the next poll's reply.
    bool nextPoll(QSignalSpy &spy, int expected)
    {
        // Waits up to 10 s for the spy to reach the expected count, then requires exactly that
        // count, so one extra poll fails the check.
        return QTest::qWaitFor([&] { return spy.size() >= expected; }, 10000) && spy.size() == expected;
    }

private slots:
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }

    void init()
    {
        // The clock and lifecycle are installed before the bell is constructed, so its timer runs
        // on the fake clock and it sees the fake lifecycle's state changes.
        fx = std::make_unique<EventsFixture>();
        clock = std::make_unique<FakeClock>();
        services().setClock(clock.get());
        lifecycle = std::make_unique<QtAppLifecycle>();
        services().setLifecycle(lifecycle.get());
        bell = std::make_unique<NotificationBellState>();
    }
    void cleanup()
    {
        // Teardown runs in reverse: the bell goes first, while the clock and lifecycle it uses are
        // still installed.
        bell.reset();
        services().setLifecycle(nullptr);
        lifecycle.reset();
        services().setClock(nullptr);
        clock.reset();
        fx.reset();
    }

    void badge_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("text");
        // The rows show the rule: 0 hides the badge with empty text, 1 to 99 show the number, and
        // 100 caps the text at "99+".
        QTest::newRow("0") << 0 << false << "";
        QTest::newRow("1") << 1 << true << "1";
        QTest::newRow("99") << 99 << true << "99";
        QTest::newRow("100") << 100 << true << "99+";
    }
    void badge()
    {
        QFETCH(int, count);
        QFETCH(bool, visible);
        QFETCH(QString, text);
        addUnread(count);
        // The spy is attached before start so the first poll, which start triggers, is counted.
        QSignalSpy polled(bell.get(), &NotificationBellState::polled);
        bell->start();
        QVERIFY(nextPoll(polled, 1));
        QCOMPARE(bell->count(), count);
        QCOMPARE(bell->badgeVisible(), visible);
        QCOMPARE(bell->badgeText(), text);
    }

    void pollsAtStartAndEveryMinute()
    {
        addUnread(2);
        QSignalSpy polled(bell.get(), &NotificationBellState::polled);
        QVERIFY(polled.isEmpty());
        bell->start();
        // A second start must not schedule a second poll; nextPoll's exact count catches a
        // duplicate.
        bell->start(); // once only
        QVERIFY(nextPoll(polled, 1));
        QCOMPARE(bell->count(), 2);
        addUnread(1);
        // The period is reached in two steps, and exactly one new poll may come from them.
        clock->advance(NotificationBellState::kPollMs - 1);
        clock->advance(1);
        QVERIFY(nextPoll(polled, 2));
        QCOMPARE(polls(), 2);
        // The notification added between polls shows up in the second reply: 2 + 1 = 3.
        QCOMPARE(bell->count(), 3);
        // The timer keeps repeating after the first period.
        clock->advance(NotificationBellState::kPollMs);
        QVERIFY(nextPoll(polled, 3));
    }

    void pollsOnRefreshChange()
    {
        bell->setRefresh(4); // before start: only the start polls
        QSignalSpy polled(bell.get(), &NotificationBellState::polled);
        bell->start();
        QVERIFY(nextPoll(polled, 1));
        // Setting the same value again must not poll; only the change to 5 adds a poll, and the
        // server count of 2 confirms there was no extra.
        bell->setRefresh(4);
        bell->setRefresh(5);
        QVERIFY(nextPoll(polled, 2));
        QCOMPARE(polls(), 2);
    }

    void pollsOnResumeButNotOnFocus()
    {
        QSignalSpy polled(bell.get(), &NotificationBellState::polled);
        bell->start();
        QVERIFY(nextPoll(polled, 1));
        // Another window took the focus and gave it back.
        lifecycle->applyAppState(Qt::ApplicationInactive);
        lifecycle->applyAppState(Qt::ApplicationActive);
        lifecycle->applyVisibility(QWindow::Minimized);
        lifecycle->applyVisibility(QWindow::Windowed);
        QVERIFY(nextPoll(polled, 2));
        // Coming back from Hidden to Active counts as a resume and polls again; the server log
        // must then hold exactly three requests.
        lifecycle->applyAppState(Qt::ApplicationHidden);
        lifecycle->applyAppState(Qt::ApplicationActive);
        QVERIFY(nextPoll(polled, 3));
        QCOMPARE(polls(), 3);
    }

    void failedPollKeepsCount()
    {
        addUnread(3);
        QSignalSpy polled(bell.get(), &NotificationBellState::polled);
        bell->start();
        QVERIFY(nextPoll(polled, 1));
        QCOMPARE(bell->count(), 3);
        // Only the next unread-count GET fails, with status 500.
        fx->service.failNext("GET", "/api/notifications/unread-count", 1, 500);
        // Attached after the first poll, so it sees only changes caused by the failed poll.
        QSignalSpy changed(bell.get(), &NotificationBellState::countChanged);
        clock->advance(NotificationBellState::kPollMs);
        // polled still fires for a failed poll, so the wait succeeds. The count stays at 3 and
        // countChanged does not fire.
        QVERIFY(nextPoll(polled, 2));
        QCOMPARE(bell->count(), 3);
        QCOMPARE(changed.size(), 0);
    }

    void pollsWhenThePageCloses()
    {
        NavHarness nav;
        QVERIFY(nav.load());
        QSignalSpy polled(bell.get(), &NotificationBellState::polled);
        bell->start();
        QVERIFY(nextPoll(polled, 1));
        // Opening the bell pushes the notifications page, which loads its own list; no
        // unread-count poll may happen while it is shown.
        bell->open();
        QVERIFY(NavHarness::topIs("NotificationsScreen"));
        QVERIFY(fx->service.waitForRequestsOnLoop("GET", "/api/notifications", 1));
        QCOMPARE(polled.size(), 1);
        // Popping the page closes it, and that alone triggers the second poll.
        navKey().pop();
        QVERIFY(nextPoll(polled, 2));
        QCOMPARE(polls(), 2);
    }

    void stopsWhenGone()
    {
        QSignalSpy polled(bell.get(), &NotificationBellState::polled);
        bell->start();
        // Once the first poll is answered, only the bell's own timer is left
        // (the request's time-out runs on the same clock).
        QVERIFY(nextPoll(polled, 1));
        QCOMPARE(clock->pendingTimers(), 1);
        // Destroying the bell must cancel its timer on the fake clock.
        bell.reset();
        QCOMPARE(clock->pendingTimers(), 0);
    }
};

QTEST_MAIN(TestNotificationBell)
#include "tst_notification_bell.moc"
