/*
 * Keeps the client's time on Qt: SystemClock reads elapsed time from a QElapsedTimer and runs each
 * timer as its own QTimer, held in a hash by id so that cancel() can find it. sleep() awaits a
 * SleepAwaiter that asks the clock for a single-shot timer whose callback resumes the suspended
 * coroutine.
 */
#include "clock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <coroutine>

namespace quillory::app {
namespace {

class SystemClock final : public Clock {
public:
    SystemClock() { m_elapsed.start(); }

    qint64 monotonicMs() const override { return m_elapsed.elapsed(); }

    TimerId singleShot(qint64 ms, QObject *context, std::function<void()> fn) override
    {
        return add(ms, true, context, std::move(fn));
    }

    TimerId periodic(qint64 ms, QObject *context, std::function<void()> fn) override
    {
        return add(ms, false, context, std::move(fn));
    }

    void cancel(TimerId id) override
    {
        // take() removes the entry, so a second cancel of the same id finds nothing; deleteLater
        // rather than delete because cancel may run inside this timer's own timeout slot.
        if (QTimer *timer = m_timers.take(id))
            timer->deleteLater();
    }

private:
    TimerId add(qint64 ms, bool once, QObject *context, std::function<void()> fn)
    {
        // Pre-increment from 0, so the first id is 1 and 0 is never handed out.
        const TimerId id = ++m_lastId;
        // Parented to m_owner, so timers still running are deleted together with the clock.
        auto *timer = new QTimer(&m_owner);
        timer->setTimerType(Qt::PreciseTimer);
        timer->setSingleShot(once);
        timer->setInterval(std::chrono::milliseconds(ms));
        m_timers.insert(id, timer);
        const bool bound = context != nullptr;
        QPointer<QObject> guard(context);
        // A bound timer whose context is gone is cancelled without calling fn; a single-shot one
        // is cancelled before fn, so a cancel(id) from inside fn does nothing.
        QObject::connect(timer, &QTimer::timeout, timer, [this, id, once, bound, guard, fn] {
            if (bound && !guard) {
                cancel(id);
                return;
            }
            if (once)
                cancel(id);
            fn();
        });
        // The timer is the receiver, so this connection ends when the timer is deleted.
        if (context)
            QObject::connect(context, &QObject::destroyed, timer, [this, id] { cancel(id); });
        timer->start();
        return id;
    }

    QElapsedTimer m_elapsed;
    QObject m_owner;
    QHash<TimerId, QTimer *> m_timers;
    TimerId m_lastId = 0;
};

struct SleepAwaiter {
    Clock *clock;
    qint64 ms;
    // Always suspends, even for 0 ms: the coroutine resumes from the event loop.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // No context: the timer always fires.
        clock->singleShot(ms, nullptr, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

} // namespace

qint64 Clock::wallMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

QTimeZone Clock::timeZone() const
{
    return QTimeZone::systemTimeZone();
}

QDateTime Clock::now() const
{
    return QDateTime::fromMSecsSinceEpoch(wallMs(), timeZone());
}

QCoro::Task<void> Clock::sleep(qint64 ms)
{
    SleepAwaiter awaiter{this, ms};
    co_await awaiter;
}

std::unique_ptr<Clock> Clock::createSystem()
{
    return std::make_unique<SystemClock>();
}

} // namespace quillory::app
