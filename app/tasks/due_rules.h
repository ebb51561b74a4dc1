#pragma once

#include <QCoroQmlTask>
#include <QDate>
#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariantMap>

#include <memory>

namespace quillory::app {

class Clock;
class I18n;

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
    // QML's: on the root's clock as it is at each reading (a test may swap
    // it) and its texts (defined beside the root).
    explicit DueRules(QObject *parent = nullptr);
    // `clock` and `i18n` outlive the rules.
    DueRules(Clock &clock, const I18n &i18n, QObject *parent = nullptr);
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
    // Arms the check for the next local midnight, unless one is pending.
    void watchDay() const;
    void dayCheck();

    Clock &m_clock;
    const I18n &m_i18n;
    mutable QDate m_day;
    // Held by the pending check's callback: expired once it ran or its clock
    // went away with it (tests swap clocks).
    mutable std::weak_ptr<int> m_pending;
};

} // namespace quillory::app
