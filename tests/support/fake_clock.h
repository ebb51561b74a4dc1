#pragma once

#include "core/clock.h"

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <vector>

namespace quillory::test {

// A clock that only moves when told. advance(ms) fires every timer that
// falls due on the way, in due order (ties in the order they were armed),
// with the virtual time set to each due time, and drains the posted events
// after each firing so that queued channel replies run before the next
// timer. Install it with AppServices::setClock() or pass it in.
class FakeClock final : public app::Clock {
public:
    FakeClock();
    ~FakeClock() override;

    qint64 monotonicMs() const override { return m_now; }
    // Moves with advance(); setWallMs() sets it without moving monotonic time
    // (the user changing the clock).
    qint64 wallMs() const override { return m_now + m_wallOffset; }
    void setWallMs(qint64 ms) { m_wallOffset = ms - m_now; }
    // The wall time and zone of calendar rules; an invalid zone keeps the
    // system's.
    void setNow(const QDateTime &moment) { setWallMs(moment.toMSecsSinceEpoch()); }
    QTimeZone timeZone() const override { return m_zone.isValid() ? m_zone : Clock::timeZone(); }
    void setTimeZone(const QTimeZone &zone) { m_zone = zone; }
    TimerId singleShot(qint64 ms, QObject *context, std::function<void()> fn) override;
    TimerId periodic(qint64 ms, QObject *context, std::function<void()> fn) override;
    void cancel(TimerId id) override;

    void advance(qint64 ms);
    // Delivers posted events until none are left (no time passes).
    static void drain();
    // Number of armed timers that can still fire: one whose context is gone
    // is dropped (tests of leaks and clean-up).
    int pendingTimers() const
    {
        return int(std::count_if(
            m_timers.begin(), m_timers.end(), [](const Timer &t) { return !t.bound || !t.context.isNull(); }));
    }
    // Milliseconds from now to the earliest armed timer, or -1 when none is.
    qint64 nextDueIn() const;

private:
    struct Timer {
        TimerId id;
        qint64 due;
        qint64 period; // 0 = single shot
        quint64 seq;
        bool bound;
        QPointer<QObject> context;
        std::function<void()> fn;
    };
    TimerId add(qint64 ms, qint64 period, QObject *context, std::function<void()> fn);

    qint64 m_now = 1000000; // not 0, so "time 0" bugs show
    qint64 m_wallOffset = 1'780'000'000'000; // some day in 2026
    QTimeZone m_zone;
    TimerId m_lastId = 0;
    quint64 m_seq = 0;
    std::vector<Timer> m_timers;
};

} // namespace quillory::test
