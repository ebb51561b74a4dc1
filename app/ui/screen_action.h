#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace quillory::app {

// How one attempt ended: what the work gave back, or what it threw.
template <typename T> struct Attempted {
    T value{};
    std::exception_ptr failure;
};
template <> struct Attempted<void> {
    std::exception_ptr failure;
};

// One attempt at a time for a screen state, busy for exactly as long as the
// attempt runs. The state owns one as a member and forwards busyChanged.
//
// run() starts `work` (a callable returning a task) only when no attempt is
// running, and hands back how it ended with busy already cleared, whatever
// the work threw: the caller turns a failure into its banner. It hands back
// nothing when an attempt was running already, or when the owner was
// destroyed while the work ran: the caller then returns without touching
// itself (it is gone).
class ScreenAction : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool busy() const { return m_busy; }

    // Not a coroutine itself: the guard and busy are decided before anything
    // suspends (GCC 12 misread the guard inside a coroutine taking a
    // lambda). `work` is called here, once, and is gone when run() returns:
    // it must hand its values to the task it starts (by-value parameters),
    // not be a capturing coroutine lambda itself.
    template <typename Work>
    auto run(Work work) -> QCoro::Task<std::optional<Attempted<typename std::invoke_result_t<Work &>::value_type>>>
    {
        using Value = typename std::invoke_result_t<Work &>::value_type;
        if (m_busy)
            return skipped<Value>();
        setBusy(true);
        emit started();
        std::optional<QCoro::Task<Value>> task;
        std::exception_ptr thrown;
        try {
            task.emplace(work());
        } catch (...) {
            thrown = std::current_exception();
        }
        return finish<Value>(std::move(task), thrown);
    }

signals:
    void busyChanged();
    // An attempt begins: the state clears its last error here.
    void started();

private:
    template <typename Value> static QCoro::Task<std::optional<Attempted<Value>>> skipped()
    {
        std::optional<Attempted<Value>> none;
        co_return none;
    }

    // Awaits the running work (none when calling it threw `thrown`).
    template <typename Value>
    QCoro::Task<std::optional<Attempted<Value>>> finish(
        std::optional<QCoro::Task<Value>> task, std::exception_ptr thrown)
    {
        QPointer<ScreenAction> self(this);
        Attempted<Value> outcome;
        outcome.failure = thrown;
        if (task) {
            QCoro::Task<Value> running = std::move(*task);
            try {
                if constexpr (std::is_void_v<Value>)
                    co_await std::move(running);
                else
                    outcome.value = co_await std::move(running);
            } catch (...) {
                outcome.failure = std::current_exception();
            }
        }
        if (!self) {
            std::optional<Attempted<Value>> none;
            co_return none;
        }
        setBusy(false);
        // Built explicitly: GCC 12 mishandles the implicit conversion in co_return.
        std::optional<Attempted<Value>> result(std::move(outcome));
        co_return result;
    }

    void setBusy(bool busy);

    bool m_busy = false;
};

} // namespace quillory::app
