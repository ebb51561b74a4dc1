#pragma once

#include <QCoroTask>
#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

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

// A Promise of `task`'s answer for QML (null for none). Settled only while
// the engine lives: a page may close after its engine is gone.
inline QJSValue settleJs(QJSEngine *engine, QCoro::Task<QVariant> task)
{
    if (!engine)
        return {};
    const JsDeferred d = makeJsDeferred(engine);
    settleJs(QPointer<QJSEngine>(engine), d.resolve, std::move(task), [](QJSEngine *e, const QVariant &v) {
        return v.isValid() && !v.isNull() ? e->toScriptValue(v) : QJSValue(QJSValue::NullValue);
    });
    return d.promise;
}

// QML face of dialogs.h. Each call returns a Promise that settles when its
// overlay closes; the caller checks that its page still exists before acting.
class DialogsApi : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Dialogs)
    QML_SINGLETON

public:
    explicit DialogsApi(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // Resolves to true only when the confirming button was pressed.
    // opts: {text: body text, danger: red confirming button (default true)}.
    Q_INVOKABLE QJSValue confirm(
        QQuickItem *context, const QString &confirmLabel, const QString &title, const QJSValue &opts = QJSValue());
    // options: [{value, label}] or [[value, label]]; `current` optional.
    // Resolves to {chosen: bool, value}; chosen is false when dismissed.
    Q_INVOKABLE QJSValue sheetPicker(
        QQuickItem *context, const QJSValue &options, const QString &title, const QJSValue &current = QJSValue());
    // The interface-language picker; resolves once switched or dismissed.
    Q_INVOKABLE QJSValue pickUiLang(QQuickItem *context);
};

} // namespace quillory::app
