/*
 * One process-wide SystemClock creates a parentless single-shot QTimer per scheduled call, keyed
 * by id so that cancel() can stop and delete it while still pending.
 */
#include "delay_clock.h"

#include <QHash>
#include <QTimer>

namespace quillory::app {
namespace {
class SystemClock final : public DelayClock {
public:
    Id schedule(int ms, std::function<void()> fn) override
    {
        const Id id = ++m_next;
        auto *timer = new QTimer();
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        // The entry is removed before fn runs, so cancelling this id from fn or later is a no-op.
        QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, fn = std::move(fn)] {
            m_timers.remove(id);
            timer->deleteLater();
            fn();
        });
        m_timers.insert(id, timer);
        // A negative delay is run as 0.
        timer->start(qMax(0, ms));
        return id;
    }

    void cancel(Id id) override
    {
        if (QTimer *timer = m_timers.take(id)) {
            timer->stop();
            timer->deleteLater();
        }
    }

private:
    Id m_next = 0;
    QHash<Id, QTimer *> m_timers;
};
} // namespace

DelayClock *DelayClock::system()
{
    static SystemClock clock;
    return &clock;
}

} // namespace quillory::app
