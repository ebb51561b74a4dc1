#pragma once

#include <QByteArray>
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

// Like qmlFlow, for a flow that a button starts (a sheet, a picker, a page):
// while a flow named `name` runs for `object`, another call starts nothing
// and settles at once, so one press starts one flow, however quick the
// second press is.
template <typename T, typename... Args>
QCoro::QmlTask qmlFlowOnce(T *object, const char *name, QCoro::Task<> (T::*flow)(Args...), Args... args)
{
    const QByteArray key = QByteArrayLiteral("runningFlow_") + name;
    if (!object || object->property(key.constData()).toBool())
        return []() -> QCoro::Task<QVariant> { co_return QVariant(); }();
    object->setProperty(key.constData(), true);
    return
        [](QPointer<T> self, QByteArray key, QCoro::Task<> (T::*flow)(Args...), Args... args) -> QCoro::Task<QVariant> {
            try {
                auto running = (self.data()->*flow)(args...);
                co_await std::move(running);
            } catch (...) {
                if (self)
                    self->setProperty(key.constData(), QVariant());
                throw;
            }
            if (self)
                self->setProperty(key.constData(), QVariant());
            co_return QVariant();
        }(QPointer<T>(object), key, flow, args...);
}

} // namespace quillory::app
