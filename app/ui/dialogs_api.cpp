/*
 * Exposes the dialog coroutines to QML as Promises. Each method makes a deferred, starts the
 * coroutine and returns the deferred's promise, which settleJs resolves with the converted result.
 * Only the resolve side is passed on. Each method returns undefined when the object has no JS
 * engine.
 */
#include "dialogs_api.h"

#include "dialogs.h"
#include "engine_singleton.h"
#include "i18n.h"

#include <QPointer>

namespace quillory::app {

QJSValue DialogsApi::confirm(
    QQuickItem *context, const QString &confirmLabel, const QString &title, const QJSValue &opts)
{
    QJSEngine *engine = qjsEngine(this);
    if (!engine)
        return {};
    const JsDeferred d = makeJsDeferred(engine);
    // An undefined text means no body text; danger defaults to true when absent, matching
    // confirmDialog's default.
    const QString text = opts.property(QStringLiteral("text")).isUndefined()
        ? QString()
        : opts.property(QStringLiteral("text")).toString();
    const QJSValue danger = opts.property(QStringLiteral("danger"));
    settleJs(QPointer<QJSEngine>(engine), d.resolve,
        confirmDialog(context, confirmLabel, title, text, danger.isUndefined() ? true : danger.toBool()),
        [](QJSEngine *, bool ok) { return QJSValue(ok); });
    return d.promise;
}

QJSValue DialogsApi::sheetPicker(
    QQuickItem *context, const QJSValue &options, const QString &title, const QJSValue &current)
{
    QJSEngine *engine = qjsEngine(this);
    if (!engine)
        return {};
    const JsDeferred d = makeJsDeferred(engine);
    std::optional<QVariant> now;
    // Undefined leaves `now` empty, so no row is checked.
    if (!current.isUndefined())
        now = current.toVariant();
    settleJs(QPointer<QJSEngine>(engine), d.resolve, showSheetPicker(context, options.toVariant().toList(), title, now),
        [](QJSEngine *e, const std::optional<QVariant> &picked) {
            // Resolves to {chosen, value}, with value undefined when nothing was chosen.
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
    // The language QML shows: its engine's.
    I18n *i18n = engineSingleton<I18n>(this, "I18nBackend");
    if (!engine || !i18n)
        return {};
    const JsDeferred d = makeJsDeferred(engine);
    // Takes its inputs as coroutine parameters so they live until the picker ends; resolve is
    // called with no value, and only while the engine still exists.
    auto run = [](QPointer<QJSEngine> e, QJSValue resolve, I18n *lang, QQuickItem *ctx) -> QCoro::Task<void> {
        co_await quillory::app::pickUiLang(*lang, ctx);
        if (e)
            resolve.call();
    };
    // Not awaited: the task runs on by itself and settles the promise when the picker finishes.
    run(QPointer<QJSEngine>(engine), d.resolve, i18n, context);
    return d.promise;
}

} // namespace quillory::app
