/*
 * Checks ToastQueue's phase timing against a FakeClock, so time moves only when a test calls
 * advance. Each test gets a fresh clock and queue from init. A phaseChanged connection records the
 * queue's message, its phase and the elapsed fake time into a Log. Tests then read the Log to
 * measure hold times and the order of phases across several toasts. cleanup destroys the queue
 * before the clock it was built with.
 */
#include "support/fake_clock.h"
#include "toast_queue.h"

#include <QtTest>

using namespace quillory::app;
using Phase = ToastQueue::Phase;
using quillory::test::FakeClock;

// Records when each message reached each phase.
struct Log {
    // Entries are appended in the order the signal fires; the time is milliseconds since t0.
    QList<std::tuple<QString, Phase, qint64>> events;
    // Returns the time of the first entry matching both message and phase, so a repeated message
    // reports its earliest visit.
    qint64 at(const QString &message, Phase phase) const
    {
        for (const auto &[m, p, t] : events)
            if (m == message && p == phase)
                return t;
        // -1 means the phase was never reached, which is why tests check ">= 0" before comparing
        // two lookups that could both be -1.
        return -1;
    }
};

class TestToasts : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<ToastQueue> queue;
    Log log;
    qint64 t0 = 0;
private slots:
    void init()
    {
        clock = std::make_unique<FakeClock>();
        // Taken before the queue exists, so logged times count from 0; after advance(600) an event
        // logs as 600.
        t0 = clock->monotonicMs();
        // The queue takes the clock by reference, which is why cleanup resets the queue first.
        queue = std::make_unique<ToastQueue>(*clock);
        // The test object persists across test functions, so the log is emptied for each one.
        log = {};
        // The lambda reads message, phase and time at emission rather than taking signal
        // arguments, so it logs whatever state the queue holds when it emits.
        connect(queue.get(), &ToastQueue::phaseChanged, this, [this] {
            log.events.append({queue->message(), queue->phase(), clock->monotonicMs() - t0});
        });
    }
    void cleanup()
    {
        queue.reset();
        clock.reset();
    }

    void oneToastStaysFourSeconds()
    {
        queue->show(QStringLiteral("a"), true);
        // show enters Entering at once, before any time passes.
        QCOMPARE(queue->phase(), ToastQueue::Entering);
        QVERIFY(queue->error());
        // 10000 ms is enough for the whole cycle, since the queue must be Idle afterwards.
        clock->advance(10000);
        QCOMPARE(log.at(QStringLiteral("a"), ToastQueue::Leaving) - log.at(QStringLiteral("a"), ToastQueue::Shown),
            qint64(ToastQueue::kHoldMs));
        QCOMPARE(queue->phase(), ToastQueue::Idle);
    }

    void secondToastReplacesTheFirstAtOnce()
    {
        queue->show(QStringLiteral("a"));
        clock->advance(600); // a is shown
        queue->show(QStringLiteral("b"));
        // The second show does not wait out a's hold: a starts leaving on the same tick.
        QCOMPARE(queue->phase(), ToastQueue::Leaving);
        QCOMPARE(log.at(QStringLiteral("a"), ToastQueue::Leaving), qint64(600));
        clock->advance(20000);
        // b enters only once a's exit has run, at 600 + kExitMs.
        QCOMPARE(log.at(QStringLiteral("b"), ToastQueue::Entering), 600 + qint64(ToastQueue::kExitMs));
        QCOMPARE(log.at(QStringLiteral("b"), ToastQueue::Leaving) - log.at(QStringLiteral("b"), ToastQueue::Shown),
            qint64(ToastQueue::kHoldMs));
    }

    void onlyTheNewestOfThreeStays()
    {
        queue->show(QStringLiteral("a"));
        clock->advance(50); // still entering
        queue->show(QStringLiteral("b"));
        queue->show(QStringLiteral("c"));
        clock->advance(20000);
        // a and b are each shown but log Leaving at the same time as Shown, so they hold for 0 ms;
        // only c gets a full kHoldMs.
        for (const char *m : {"a", "b"}) {
            QVERIFY(log.at(QString::fromLatin1(m), ToastQueue::Shown) >= 0); // each one was seen
            QCOMPARE(
                log.at(QString::fromLatin1(m), ToastQueue::Leaving), log.at(QString::fromLatin1(m), ToastQueue::Shown));
        }
        QCOMPARE(log.at(QStringLiteral("c"), ToastQueue::Leaving) - log.at(QStringLiteral("c"), ToastQueue::Shown),
            qint64(ToastQueue::kHoldMs));
        // Strict ordering: each toast enters only after the previous one began leaving.
        QVERIFY(log.at(QStringLiteral("b"), ToastQueue::Entering) > log.at(QStringLiteral("a"), ToastQueue::Leaving));
        QVERIFY(log.at(QStringLiteral("c"), ToastQueue::Entering) > log.at(QStringLiteral("b"), ToastQueue::Leaving));
        QCOMPARE(queue->pending(), 0);
    }

    void toastWhileLeavingFollowsIt()
    {
        queue->show(QStringLiteral("a"));
        // Enter plus hold, plus 50 ms into a's exit.
        clock->advance(ToastQueue::kEnterMs + ToastQueue::kHoldMs + 50); // a is leaving
        QCOMPARE(queue->phase(), ToastQueue::Leaving);
        queue->show(QStringLiteral("b"));
        clock->advance(20000);
        // b still gets the full hold even though it arrived while a was leaving.
        QCOMPARE(log.at(QStringLiteral("b"), ToastQueue::Leaving) - log.at(QStringLiteral("b"), ToastQueue::Shown),
            qint64(ToastQueue::kHoldMs));
    }

    // A stand-in clock takes over at once; giving it back returns to the
    // clock the queue was made with, not to any other.
    void standInClockAndBack()
    {
        // Local clock; the queue is pointed back to its own clock before this one is destroyed at
        // scope end.
        FakeClock standIn;
        queue->setClock(&standIn);
        queue->show(QStringLiteral("a"));
        // a's timer is scheduled only on the clock currently set.
        QCOMPARE(clock->pendingTimers(), 0);
        QCOMPARE(standIn.pendingTimers(), 1);
        // nullptr reverts to the construction clock, drops a to Idle and removes its pending timer
        // from the second clock.
        queue->setClock(nullptr);
        QCOMPARE(queue->phase(), ToastQueue::Idle);
        QCOMPARE(standIn.pendingTimers(), 0);
        queue->show(QStringLiteral("b"));
        QCOMPARE(clock->pendingTimers(), 1);
        // Exactly enter + hold + exit is enough for b to finish its cycle on the original clock.
        clock->advance(ToastQueue::kEnterMs + ToastQueue::kHoldMs + ToastQueue::kExitMs);
        QCOMPARE(queue->phase(), ToastQueue::Idle);
    }
};

QTEST_MAIN(TestToasts)
#include "tst_toasts.moc"
