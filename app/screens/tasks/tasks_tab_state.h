#pragma once

#include "task_dialogs.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariantMap>

#include <memory>

namespace quillory::app {

class Api;
class AppServices;

// State of the tasks tab: the progress figure over the counts of the last
// loaded page, the reload counter handed to the task list, the mine/everyone
// choice, and the new-task flow (an event to add to, then the bulk sheet).
class TasksTabState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(int reloadCount READ reloadCount NOTIFY reloadCountChanged)
    // "mine" (at first) or "all".
    Q_PROPERTY(QString who READ who WRITE setWho NOTIFY whoChanged)
    Q_PROPERTY(QVariantMap counts READ counts WRITE setCounts NOTIFY countsChanged)
    // The progress block shows while the counts' `all` is above 0.
    Q_PROPERTY(bool showProgress READ showProgress NOTIFY countsChanged)
    Q_PROPERTY(int done READ doneCount NOTIFY countsChanged)
    // all − cancelled.
    Q_PROPERTY(int open READ openCount NOTIFY countsChanged)
    Q_PROPERTY(double fraction READ fraction NOTIFY countsChanged)
    Q_PROPERTY(QString percentText READ percentText NOTIFY countsChanged)

public:
    // The page's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit TasksTabState(QObject *parent = nullptr);
    explicit TasksTabState(AppServices &services, QObject *parent = nullptr);

    QQuickItem *context() const { return m_context; }
    void setContext(QQuickItem *context);
    int reloadCount() const { return m_reloadCount; }
    QString who() const { return m_who; }
    void setWho(const QString &who);
    QVariantMap counts() const { return m_counts; }
    void setCounts(const QVariantMap &counts);
    bool showProgress() const;
    int doneCount() const;
    int openCount() const;
    double fraction() const;
    QString percentText() const;

    void setDialogs(std::shared_ptr<TaskDialogs> dialogs) { m_dialogs = std::move(dialogs); }

    // Bumps the reload counter: the task list loads its page again.
    Q_INVOKABLE void reload();

    // At most this many events are offered to pick from.
    static constexpr int kPickLimit = 15;
    // Picks (or makes) an event and opens the bulk sheet for it; a created
    // count toasts "tasks_created" and reloads.
    QCoro::Task<> newTasks();
    Q_INVOKABLE QCoro::QmlTask newTask();

signals:
    void contextChanged();
    void reloadCountChanged();
    void whoChanged();
    void countsChanged();

private:
    TaskDialogs &dialogs();
    int count(const char *key) const;

    Api &m_api;
    QPointer<QQuickItem> m_context;
    std::shared_ptr<TaskDialogs> m_dialogs;
    int m_reloadCount = 0;
    QString m_who = QStringLiteral("mine");
    QVariantMap m_counts;
};

} // namespace quillory::app
