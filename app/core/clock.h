#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QTimeZone>

#include <functional>
#include <memory>

namespace quillory::app {

// The one source of time for every timer, wait and elapsed-time reading of
// the client, so that tests can run 30 s rotations and 60 s drains in
// milliseconds on a fake clock. All callbacks run on the thread that owns
// the clock (the UI thread).
class Clock {
public:
    // 0 is never a valid timer.
    using TimerId = quint64;

    virtual ~Clock() = default;

    // Milliseconds since an arbitrary start; never jumps with the wall clock.
    virtual qint64 monotonicMs() const = 0;
    // Milliseconds since the Unix epoch (wall time: survives a restart, may
    // jump when the user sets the clock).
    virtual qint64 wallMs() const;
    // The local time zone of every calendar-day rule ("today", local noon).
    virtual QTimeZone timeZone() const;
    // wallMs() as a moment in timeZone().
    QDateTime now() const;

    // Calls `fn` once after `ms`. With a `context`, the timer is dropped when
    // the context is destroyed; without one it always fires.
    virtual TimerId singleShot(qint64 ms, QObject *context, std::function<void()> fn) = 0;
    // Calls `fn` every `ms` until cancelled (or the context is destroyed).
    virtual TimerId periodic(qint64 ms, QObject *context, std::function<void()> fn) = 0;
    // Unknown, fired or already cancelled ids (and 0) are ignored.
    virtual void cancel(TimerId id) = 0;

    // Resumes the awaiting coroutine after `ms`. Not bound to any object:
    // the caller re-checks its own lifetime afterwards.
    QCoro::Task<void> sleep(qint64 ms);

    // The production clock: QTimer + QElapsedTimer. The client's objects use
    // the services' clock (this one in the app, a fake one in tests).
    static std::unique_ptr<Clock> createSystem();
};

} // namespace quillory::app
