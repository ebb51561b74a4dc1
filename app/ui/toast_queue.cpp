/*
 * Runs one toast at a time through Idle, Entering, Shown and Leaving, with each timed step
 * scheduled on the injected Clock through arm. Only one timer is pending at a time: arm cancels
 * the previous one, and the callback clears m_timer before running its step. show enqueues and,
 * depending on the phase, starts the next toast or cuts the shown one short, while left pulls the
 * next toast from the queue.
 */
#include "toast_queue.h"

namespace quillory::app {

ToastQueue::ToastQueue(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_ownClock(&clock)
    , m_clock(&clock)
{
}

ToastQueue::~ToastQueue()
{
    if (m_timer)
        m_clock->cancel(m_timer);
}

void ToastQueue::setClock(Clock *clock)
{
    // The pending timer is cancelled on the old clock before switching, since its id belongs to
    // that clock.
    if (m_timer)
        m_clock->cancel(m_timer);
    m_timer = 0;
    m_clock = clock ? clock : m_ownClock;
    m_queue.clear();
    m_current = {};
    setPhase(Idle);
    emit currentChanged();
}

void ToastQueue::show(const QString &message, bool error)
{
    m_queue.enqueue({message, error});
    switch (m_phase) {
    case Idle:
        startNext();
        break;
    case Shown:
        leave();
        break;
    case Entering: // leaves once it has entered
    case Leaving: // the next one follows when it has gone
        break;
    }
}

void ToastQueue::arm(int ms, void (ToastQueue::*step)())
{
    if (m_timer)
        m_clock->cancel(m_timer);
    m_timer = m_clock->singleShot(ms, this, [this, step] {
        // Cleared before the step so that arm, called inside the step, does not try to cancel a
        // timer that has already fired.
        m_timer = 0;
        (this->*step)();
    });
}

void ToastQueue::startNext()
{
    if (m_queue.isEmpty())
        return;
    m_current = m_queue.dequeue();
    emit currentChanged();
    setPhase(Entering);
    arm(kEnterMs, &ToastQueue::entered);
}

void ToastQueue::entered()
{
    setPhase(Shown);
    // A queued toast makes this one leave right after entering; otherwise it holds for kHoldMs.
    if (!m_queue.isEmpty())
        leave();
    else
        arm(kHoldMs, &ToastQueue::leave);
}

void ToastQueue::leave()
{
    setPhase(Leaving);
    arm(kExitMs, &ToastQueue::left);
}

void ToastQueue::left()
{
    setPhase(Idle);
    if (!m_queue.isEmpty())
        startNext();
}

void ToastQueue::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    emit phaseChanged();
}

} // namespace quillory::app
