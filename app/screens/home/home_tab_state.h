#pragma once

#include "app_services.h"
#include "clock.h"
#include "home_rules.h"
#include "task_dialogs.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariantList>

#include <memory>
#include <optional>

namespace quillory::app {

// State of the home tab: the dashboard record, the user's tasks and events,
// and what the tab draws from them. A load asks for the three at once (the
// task and event lists turn any failure into an empty list); only the
// newest load started may apply its replies, so that a slow older reply
// cannot bring back a task just edited or deleted. While the service is
// working on sessions the tab reloads itself every 8 s.
class HomeTabState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The item whose window the edit sheet and the confirm dialog open over.
    Q_PROPERTY(QQuickItem *context READ context WRITE setContext NOTIFY contextChanged FINAL)
    // A dashboard record has been loaded (nothing below the header shows before).
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed FINAL)
    // errText of the last failed load; empty after a success.
    Q_PROPERTY(QString error READ error NOTIFY changed FINAL)
    Q_PROPERTY(QString greeting READ greeting NOTIFY changed FINAL)
    Q_PROPERTY(QString avatar READ avatar NOTIFY changed FINAL)
    // Maps of key, value, label, tone and tab (-1: no tap).
    Q_PROPERTY(QVariantList figures READ figures NOTIFY changed FINAL)
    // Maps of id, title, status, event, progress and bar (false while recording).
    Q_PROPERTY(QVariantList active READ active NOTIFY changed FINAL)
    // Maps of id, name, day, month, sub, pill, pillTone and single.
    Q_PROPERTY(QVariantList upcoming READ upcoming NOTIFY changed FINAL)
    // Maps of id, text, dueAt and event.
    Q_PROPERTY(QVariantList due READ due NOTIFY changed FINAL)
    Q_PROPERTY(int overdue READ overdue NOTIFY changed FINAL)

public:
    static constexpr qint64 kReloadMs = 8000;

    // The tab's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit HomeTabState(QObject *parent = nullptr);
    explicit HomeTabState(AppServices &services, QObject *parent = nullptr);
    ~HomeTabState() override;

    QQuickItem *context() const { return m_context; }
    void setContext(QQuickItem *context);
    bool loaded() const { return m_dashboard.has_value(); }
    QString error() const { return m_error; }
    QString greeting() const;
    QString avatar() const;
    QVariantList figures() const { return m_figures; }
    QVariantList active() const { return m_active; }
    QVariantList upcoming() const { return m_upcoming; }
    QVariantList due() const { return m_due; }
    int overdue() const { return m_overdue; }
    bool reloadArmed() const { return m_timer != 0; }

    void setDialogs(std::shared_ptr<TaskDialogs> dialogs) { m_dialogs = std::move(dialogs); }

    // One load; ends once its replies were applied or dropped.
    QCoro::Task<> load();
    QCoro::Task<> editTask(int row);
    QCoro::Task<> deleteTask(int row);
    // Pushes the session or event page of a row, waits until it closes,
    // then loads again.
    QCoro::Task<> openSession(int row);
    QCoro::Task<> openEvent(int row);

    Q_INVOKABLE QCoro::QmlTask reload();
    Q_INVOKABLE QCoro::QmlTask edit(int row);
    Q_INVOKABLE QCoro::QmlTask remove(int row);
    Q_INVOKABLE QCoro::QmlTask showSession(int row);
    Q_INVOKABLE QCoro::QmlTask showEvent(int row);

signals:
    void contextChanged();
    void changed();
    // A load's replies were applied (success or failure); not for dropped ones.
    void loadApplied();

private:
    TaskDialogs &dialogs();
    void rebuild();
    void armReload();

    Api &m_api;
    Clock &m_clock;
    I18n &m_i18n;
    Navigator &m_nav;
    ToastQueue &m_toasts;
    QPointer<QQuickItem> m_context;
    std::shared_ptr<TaskDialogs> m_dialogs;
    Clock::TimerId m_timer = 0;
    quint64 m_started = 0; // number of the newest load started

    std::optional<QJsonObject> m_dashboard;
    QJsonArray m_tasks;
    QJsonArray m_events;
    QString m_error;

    QVariantList m_figures;
    QVariantList m_active;
    QVariantList m_upcoming;
    QVariantList m_due;
    QList<QJsonObject> m_dueTasks;
    QList<UpcomingRow> m_upcomingRows;
    int m_overdue = 0;
};

} // namespace quillory::app
