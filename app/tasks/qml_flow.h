#pragma once

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QPointer>
#include <QVariant>

namespace quillory::app {

// Runs the flow `(object->*flow)(args...)` for QML: the returned task
// settles (with nothing) when the flow ends, or at once when the object is
// already gone.
template <typename T, typename... Args>
QCoro::QmlTask qmlFlow(T *object, QCoro::Task<> (T::*flow)(Args...), Args... args)
{
    return [](QPointer<T> self, QCoro::Task<> (T::*flow)(Args...), Args... args) -> QCoro::Task<QVariant> {
        if (self) {
            auto running = (self.data()->*flow)(args...);
            co_await std::move(running);
        }
        co_return QVariant();
    }(QPointer<T>(object), flow, args...);
}

} // namespace quillory::app
