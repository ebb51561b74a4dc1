#include "dialogs_api.h"

#include "dialogs.h"

#include <QPointer>

namespace quillory::app {
namespace {
struct Deferred {
    QJSValue promise;
    QJSValue resolve;
};

Deferred makeDeferred(QJSEngine *engine)
{
    const QJSValue pair = engine->evaluate(QStringLiteral(
        "(function () { let r; const p = new Promise(function (x) { r = x; }); return [p, r]; })()"));
    return {pair.property(0), pair.property(1)};
}

// Runs `task` detached and resolves the promise with what `convert` makes
// of its result; the engine may be gone by then.
template <typename T, typename Convert>
QCoro::Task<void> settle(QPointer<QJSEngine> engine, QJSValue resolve, QCoro::Task<T> task, Convert convert)
{
    T value = co_await std::move(task);
    if (engine)
        resolve.call({convert(engine.data(), value)});
}
} // namespace

QJSValue DialogsApi::confirm(QQuickItem *context, const QString &confirmLabel, const QString &title,
                             const QJSValue &opts)
{
    QJSEngine *engine = qjsEngine(this);
    if (!engine)
        return {};
    const Deferred d = makeDeferred(engine);
    const QString text = opts.property(QStringLiteral("text")).isUndefined()
                             ? QString()
                             : opts.property(QStringLiteral("text")).toString();
    const QJSValue danger = opts.property(QStringLiteral("danger"));
    settle(QPointer<QJSEngine>(engine), d.resolve,
           confirmDialog(context, confirmLabel, title, text, danger.isUndefined() ? true : danger.toBool()),
           [](QJSEngine *, bool ok) { return QJSValue(ok); });
    return d.promise;
}

QJSValue DialogsApi::sheetPicker(QQuickItem *context, const QJSValue &options, const QString &title,
                                 const QJSValue &current)
{
    QJSEngine *engine = qjsEngine(this);
    if (!engine)
        return {};
    const Deferred d = makeDeferred(engine);
    std::optional<QVariant> now;
    if (!current.isUndefined())
        now = current.toVariant();
    settle(QPointer<QJSEngine>(engine), d.resolve, showSheetPicker(context, options.toVariant().toList(), title, now),
           [](QJSEngine *e, const std::optional<QVariant> &picked) {
               QJSValue result = e->newObject();
               result.setProperty(QStringLiteral("chosen"), picked.has_value());
               result.setProperty(QStringLiteral("value"), picked ? e->toScriptValue(*picked) : QJSValue());
               return result;
           });
    return d.promise;
}

QJSValue DialogsApi::pickUiLang(QQuickItem *context)
{
    QJSEngine *engine = qjsEngine(this);
    if (!engine)
        return {};
    const Deferred d = makeDeferred(engine);
    auto run = [](QPointer<QJSEngine> e, QJSValue resolve, QQuickItem *ctx) -> QCoro::Task<void> {
        co_await quillory::app::pickUiLang(ctx);
        if (e)
            resolve.call();
    };
    run(QPointer<QJSEngine>(engine), d.resolve, context);
    return d.promise;
}

} // namespace quillory::app
