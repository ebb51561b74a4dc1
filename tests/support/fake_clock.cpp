/*
 * Implements the fake clock's timers as plain records in a vector, with no Qt timers behind them.
 * add() stamps each timer with an id and a sequence number. advance() repeatedly picks the
 * earliest due timer, with ties going to the lower sequence number. It sets virtual time to that
 * timer's due time, reschedules or removes it, runs it, and then drains posted events. drain()
 * relies on a single event filter on the application that counts deliveries, so it can tell when a
 * pass did nothing. Before each pick, timers whose context object has been destroyed are dropped.
 */
#include "fake_clock.h"

#include <QCoreApplication>

#include <algorithm>

namespace quillory::test {
namespace {

// Counts every event the application delivers, so drain() can tell when a
// pass of sendPostedEvents() found nothing more to do.
class EventCounter : public QObject {
public:
    quint64 count = 0;
    bool eventFilter(QObject *, QEvent *) override
    {
        ++count;
        return false;
    }
};

// Created once, on first use, and never deleted; a QCoreApplication must already exist.
EventCounter &counter()
{
    static EventCounter *c = [] {
        auto *e = new EventCounter;
        QCoreApplication::instance()->installEventFilter(e);
        return e;
    }();
    return *c;
}

} // namespace

FakeClock::FakeClock()
{
    // Installs the filter when the clock is built, so counting is in place before the first drain.
    counter();
}

FakeClock::~FakeClock() = default;

app::Clock::TimerId FakeClock::add(qint64 ms, qint64 period, QObject *context, std::function<void()> fn)
{
    const TimerId id = ++m_lastId;
    // A negative delay is clamped to now. `bound` keeps a timer armed with a null context apart
    // from one whose context was destroyed.
    m_timers.push_back(
        Timer{id, m_now + std::max<qint64>(ms, 0), period, ++m_seq, context != nullptr, context, std::move(fn)});
    return id;
}

app::Clock::TimerId FakeClock::singleShot(qint64 ms, QObject *context, std::function<void()> fn)
{
    return add(ms, 0, context, std::move(fn));
}

app::Clock::TimerId FakeClock::periodic(qint64 ms, QObject *context, std::function<void()> fn)
{
    // The period is at least 1 ms, so periodic(0) fires now and then every millisecond instead of
    // counting as a single shot.
    return add(ms, std::max<qint64>(ms, 1), context, std::move(fn));
}

void FakeClock::cancel(TimerId id)
{
    std::erase_if(m_timers, [id](const Timer &t) { return t.id == id; });
}

void FakeClock::drain()
{
    auto &c = counter();
    // Gives up with a fatal error after a fixed number of passes, so it stops instead of spinning
    // when events keep posting more events.
    for (int i = 0; i < 100000; ++i) {
        const quint64 before = c.count;
        QCoreApplication::sendPostedEvents();
        if (c.count == before)
            return;
    }
    qFatal("FakeClock::drain: events keep coming");
}

void FakeClock::advance(qint64 ms)
{
    const qint64 target = m_now + ms;
    drain();
    for (;;) {
        std::erase_if(m_timers, [](const Timer &t) { return t.bound && !t.context; });
        auto next = std::min_element(m_timers.begin(), m_timers.end(),
            [](const Timer &a, const Timer &b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
        if (next == m_timers.end() || next->due > target)
            break;
        m_now = next->due;
        // Copies the callback first: erase() invalidates `next`, and the callback may add or
        // cancel timers.
        std::function<void()> fn = next->fn;
        if (next->period > 0) {
            next->due += next->period;
            // A fresh sequence number puts a rescheduled periodic timer after others that fall due
            // at the same time.
            next->seq = ++m_seq;
        } else {
            m_timers.erase(next);
        }
        fn();
        drain();
    }
    // Time reaches the target even when no timer lay on the way.
    m_now = target;
    drain();
}

qint64 FakeClock::nextDueIn() const
{
    qint64 next = -1;
    for (const Timer &t : m_timers) {
        if (t.bound && !t.context)
            continue;
        if (next < 0 || t.due - m_now < next)
            next = t.due - m_now;
    }
    return next;
}

} // namespace quillory::test
