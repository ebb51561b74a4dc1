#include "async_runner.h"

#include "app_log.h"

#include <QLoggingCategory>

#include <qcoro/qcoroqmltask.h>

namespace quillory::app {
namespace {
// Builds the two settlement callbacks in JS. They reach the runner through
// its QObject wrapper, which turns into a dead handle when the runner is
// destroyed; the try/catch then makes a late settlement a no-op.
const char kSettlers[] = R"JS(
(function (runner, generation) {
    function settle(failure) {
        try { if (runner) runner.settle(generation, failure); } catch (e) {}
    }
    return [function () { settle(""); },
            function (error) { settle(String(error === undefined ? "failed" : error) || "failed"); }];
})
)JS";
} // namespace

AsyncRunner::AsyncRunner(QObject *parent)
    : QObject(parent)
{
}

bool AsyncRunner::run(const QJSValue &action)
{
    if (m_busy || !action.isCallable())
        return false;
    QJSEngine *engine = qjsEngine(this);
    const int generation = ++m_generation;
    setBusy(true);
    const QJSValue result = action.call();
    if (result.isError()) {
        settle(generation, result.toString());
        return true;
    }
    const QJSValue then = result.isObject() ? result.property(QStringLiteral("then")) : QJSValue();
    if (!engine || !then.isCallable()) {
        settle(generation, QString());
        return true;
    }
    const QJSValue settlers = engine->evaluate(QString::fromUtf8(kSettlers))
                                  .call({engine->toScriptValue(static_cast<QObject *>(this)), generation});
    // A QmlTask's then() takes only the result callback (it never rejects);
    // a Promise also takes the failure one.
    const bool qmlTask = result.toVariant().metaType() == QMetaType::fromType<QCoro::QmlTask>();
    QJSValueList callbacks{settlers.property(0)};
    if (!qmlTask)
        callbacks.append(settlers.property(1));
    const QJSValue chained = then.callWithInstance(result, callbacks);
    if (chained.isError())
        settle(generation, chained.toString());
    return true;
}

void AsyncRunner::settle(int generation, const QString &failure)
{
    if (generation != m_generation || !m_busy)
        return;
    if (!failure.isEmpty())
        qCCritical(lcUi) << "button action failed:" << failure;
    setBusy(false);
    emit finished(failure.isEmpty());
}

void AsyncRunner::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

} // namespace quillory::app
