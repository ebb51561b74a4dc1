#pragma once

#include "todo_list_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>

namespace quillory::app {

class Api;
class AppServices;

// The cards of a finished session's summary tab, in the order they show:
// "head", "listen", "partial", "tldr", "points", "todos", "sections",
// "article", "quotes", "keywords", "ask"; only "no_summary" without a
// summary. `detail` is the session detail.
QStringList summaryCards(const QJsonObject &detail);

// Where the summary's to-dos become tasks: the bulk creation sheet.
class TaskSheetOpener {
public:
    virtual ~TaskSheetOpener() = default;
    // The number of tasks created, or none when the sheet closed without.
    virtual QCoro::Task<std::optional<qint64>> open(
        QString eventId, QVariantList items, QSet<QString> existing, QString sessionId)
        = 0;
};

// State of the summary tab: the summary's contents for the view, the
// to-dos ticked at once and then sent, and the to-dos made into tasks.
class SessionSummaryState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList cards READ cards NOTIFY cardsChanged)
    Q_PROPERTY(QString tldr READ tldr NOTIFY changed)
    Q_PROPERTY(QStringList points READ points NOTIFY changed)
    Q_PROPERTY(quillory::app::TodoListModel *todos READ todos CONSTANT)
    Q_PROPERTY(int todoCount READ todoCount NOTIFY changed)
    // The boxes can be ticked (not a viewer).
    Q_PROPERTY(bool canTick READ canTick NOTIFY changed)
    // The "create_tasks" action shows.
    Q_PROPERTY(bool canCreateTasks READ canCreateTasks NOTIFY changed)
    // Each {t, title, bullets}.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    Q_PROPERTY(QString article READ article NOTIFY changed)
    // Each {text, t}.
    Q_PROPERTY(QVariantList quotes READ quotes NOTIFY changed)
    Q_PROPERTY(QStringList keywords READ keywords NOTIFY changed)

public:
    // The tab's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit SessionSummaryState(QObject *parent = nullptr);
    explicit SessionSummaryState(AppServices &services, QObject *parent = nullptr);
    ~SessionSummaryState() override;

    // Takes a newly loaded detail; the to-dos follow it.
    void setDetail(const QJsonObject &detail);
    // The detail with the to-dos as ticked here.
    QJsonObject detail() const { return m_detail; }

    QStringList cards() const { return m_cards; }
    QString tldr() const;
    QStringList points() const;
    TodoListModel *todos() { return &m_todos; }
    int todoCount() const { return m_todos.rowCount(); }
    bool canTick() const;
    bool canCreateTasks() const { return canTick() && todoCount() > 0; }
    QVariantList sections() const;
    QString article() const;
    QVariantList quotes() const;
    QStringList keywords() const;

    // Replaces the bulk creation sheet (tests); the kit's sheet otherwise.
    void setTaskSheetOpener(std::unique_ptr<TaskSheetOpener> opener);

    // Shows the to-do at `position` as `done` at once, then sends it; a
    // failure is toasted and not taken back.
    QCoro::Task<void> tick(int position, bool done);
    // Opens the bulk creation for all the to-dos; toast "tasks_created".
    QCoro::Task<void> makeTasks(QPointer<QQuickItem> context);

    Q_INVOKABLE QCoro::QmlTask setTodoDone(int position, bool done);
    Q_INVOKABLE QCoro::QmlTask createTasks(QQuickItem *context);

signals:
    void changed();
    void cardsChanged();

private:
    QJsonObject summary() const;
    QString sessionValue(const char *key) const;

    Api &m_api;
    QJsonObject m_detail;
    QStringList m_cards;
    TodoListModel m_todos;
    std::unique_ptr<TaskSheetOpener> m_opener;
};

} // namespace quillory::app
