// The one-attempt-at-a-time helper behind the screens' action buttons.
#include "screen_action.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>
#include <stdexcept>

using quillory::app::ScreenAction;

namespace {
// Work that ends after `ms` with `value`, or throws when `value` is negative.
QCoro::Task<int> later(int ms, int value)
{
    // The timer lives in the coroutine frame, so it stays alive across the co_await until it
    // fires.
    QTimer timer;
    timer.start(std::chrono::milliseconds(ms));
    co_await timer;
    if (value < 0)
        throw std::runtime_error("failed");
    co_return value;
}
} // namespace

class TestScreenAction : public QObject {
    Q_OBJECT

private slots:
    void busyForExactlyTheAttempt_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("succeeds") << 7;
        QTest::newRow("throws") << -1;
    }
    void busyForExactlyTheAttempt()
    {
        QFETCH(int, value);
        ScreenAction action;
        QSignalSpy busy(&action, &ScreenAction::busyChanged);
        QSignalSpy started(&action, &ScreenAction::started);
        // A throw inside the work comes back as failure in the result rather than as an exception,
        // and in both rows busy changes exactly twice, on then off, while started fires once.
        const auto done = QCoro::waitFor(action.run([value] { return later(10, value); }));
        QVERIFY(done.has_value());
        QCOMPARE(bool(done->failure), value < 0);
        if (value >= 0)
            QCOMPARE(done->value, value);
        QVERIFY(!action.busy());
        QCOMPARE(busy.size(), 2);
        QCOMPARE(started.size(), 1);
    }

    void aSecondAttemptWhileBusyDoesNotStart()
    {
        ScreenAction action;
        int calls = 0;
        auto first = action.run([&calls] {
            ++calls;
            return later(50, 1);
        });
        QVERIFY(action.busy());
        // The second run is refused while the first is pending: it returns no value and its lambda
        // is never called, so calls stays 1.
        const auto second = QCoro::waitFor(action.run([&calls] {
            ++calls;
            return later(0, 2);
        }));
        QVERIFY(!second.has_value());
        QCOMPARE(calls, 1);
        const auto done = QCoro::waitFor(std::move(first));
        QCOMPARE(done->value, 1);
        QVERIFY(!action.busy());
    }

    void aSynchronousThrowIsAFailureToo()
    {
        ScreenAction action;
        // The lambda throws before it returns any task, yet run still reports a failure and clears
        // busy.
        const auto done = QCoro::waitFor(action.run([]() -> QCoro::Task<int> { throw std::logic_error("at once"); }));
        QVERIFY(done.has_value());
        QVERIFY(done->failure);
        QVERIFY(!action.busy());
    }

    void anOwnerGoneMidAttemptHearsNothing()
    {
        auto action = std::make_unique<ScreenAction>();
        auto attempt = action->run([] { return later(30, 1); });
        // A zero-delay timer destroys the action while the 30 ms attempt is still pending; the
        // attempt then ends with no value instead of delivering to a destroyed owner.
        QTimer::singleShot(0, [&action] { action.reset(); });
        const auto done = QCoro::waitFor(std::move(attempt));
        QVERIFY(!action);
        QVERIFY(!done.has_value());
    }
};

QTEST_MAIN(TestScreenAction)
#include "tst_screen_action.moc"
