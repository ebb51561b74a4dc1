#pragma once

#include <QCoroQmlTask>
#include <QDate>
#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariantMap>

#include <memory>

namespace quillory::app {

// The due-date rules for QML: the state, the badge and the picker. Text
// functions take the interface language so that a binding passing I18n.lang
// re-evaluates on a language switch.
class DueRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Today's local date on the app's clock (ISO 8601). It changes just after
    // local midnight, so a badge that binds to it rewords itself ("today" is
    // then yesterday's "soon").
    Q_PROPERTY(QString day READ day NOTIFY dayChanged)

public:
    explicit DueRules(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    ~DueRules() override;

    QString day() const;

    Q_INVOKABLE QString state(const QVariant &dueAt, bool closed) const;
    // Calendar days to `date`, or null when unreadable.
    Q_INVOKABLE QVariant daysUntil(const QVariant &date) const;
    // {shown, text, tone} of the due pill (tone: live, warn, info, muted) on
    // `day` (an ISO 8601 date: `day` of this object, so that the binding
    // follows it; today's when empty).
    Q_INVOKABLE QVariantMap badge(
        const QVariant &dueAt, bool closed, const QString &lang, const QString &day = QString()) const;
    // Resolves with the picked due date in the stored form, or null.
    Q_INVOKABLE QCoro::QmlTask pick(QQuickItem *context, const QVariant &current);

signals:
    void dayChanged();

private:
    // Arms the check for the next local midnight on the services' present
    // clock, unless one is pending.
    void watchDay() const;
    void dayCheck();

    mutable QDate m_day;
    // Held by the pending check's callback: expired once it ran or its clock
    // went away with it (tests swap clocks).
    mutable std::weak_ptr<int> m_pending;
};

} // namespace quillory::app
