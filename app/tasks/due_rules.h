#pragma once

#include <QCoroQmlTask>
#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariantMap>

namespace quillory::app {

// The due-date rules for QML: the state, the badge and the picker. Text
// functions take the interface language so that a binding passing I18n.lang
// re-evaluates on a language switch.
class DueRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit DueRules(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    Q_INVOKABLE QString state(const QVariant &dueAt, bool closed) const;
    // Calendar days to `date`, or null when unreadable.
    Q_INVOKABLE QVariant daysUntil(const QVariant &date) const;
    // {shown, text, tone} of the due pill (tone: live, warn, info, muted).
    Q_INVOKABLE QVariantMap badge(const QVariant &dueAt, bool closed, const QString &lang) const;
    // Resolves with the picked due date in the stored form, or null.
    Q_INVOKABLE QCoro::QmlTask pick(QQuickItem *context, const QVariant &current);
};

} // namespace quillory::app
