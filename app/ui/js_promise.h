#pragma once

#include <QCoroTask>
#include <QJSEngine>
#include <QJSValue>
#include <QPointer>

namespace quillory::app {

// A JS Promise and the function that resolves it, for C++ calls that QML awaits.
struct JsDeferred {
    QJSValue promise;
    QJSValue resolve;
};

inline JsDeferred makeJsDeferred(QJSEngine *engine)
{
    const QJSValue pair = engine->evaluate(
        QStringLiteral("(function () { let r; const p = new Promise(function (x) { r = x; }); return [p, r]; })()"));
    return {pair.property(0), pair.property(1)};
}

// Runs `task` detached and resolves the promise with what `convert` makes
// of its result; the engine may be gone by then.
template <typename T, typename Convert>
QCoro::Task<void> settleJs(QPointer<QJSEngine> engine, QJSValue resolve, QCoro::Task<T> task, Convert convert)
{
    T value = co_await std::move(task);
    if (engine)
        resolve.call({convert(engine.data(), value)});
}

} // namespace quillory::app
