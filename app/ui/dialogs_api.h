#pragma once

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>

namespace quillory::app {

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
