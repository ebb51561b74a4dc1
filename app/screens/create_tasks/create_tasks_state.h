#pragma once

#include "create_task_rows.h"
#include "task_members.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace quillory::app {

class Api;
class AppServices;

// State of the bulk task creation sheet: one row per proposed task, the
// member list, the count on the create button and the creation itself
// (POST /m/tasks).
class CreateTasksState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quillory::app::CreateTaskRows *rows READ rows CONSTANT)
    Q_PROPERTY(quillory::app::TaskMembers *members READ members CONSTANT)
    // Picked, not created rows with a non-blank text.
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The select-all toggle shows with two or more selectable rows.
    Q_PROPERTY(bool showToggle READ showToggle NOTIFY countChanged)
    // Every selectable row is picked (the toggle then clears them).
    Q_PROPERTY(bool allPicked READ allPicked NOTIFY countChanged)
    // The items were not empty: the hint shows.
    Q_PROPERTY(bool fromItems READ fromItems NOTIFY started)
    // "new_task" for source "manual", else "create_tasks_title".
    Q_PROPERTY(QString titleKey READ titleKey NOTIFY started)
    // The banner: "select_none" or errText of a failed creation, else "".
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    // The page's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit CreateTasksState(QObject *parent = nullptr);
    explicit CreateTasksState(AppServices &services, QObject *parent = nullptr);

    CreateTaskRows *rows() { return &m_rows; }
    TaskMembers *members() { return &m_members; }
    int count() const;
    bool showToggle() const { return selectable() >= 2; }
    bool allPicked() const;
    bool fromItems() const { return m_fromItems; }
    QString titleKey() const;
    QString error() const { return m_error; }

    // Makes the rows (once) and starts loading the members. `existing`
    // holds texts in normTask form; an empty `sessionId` is sent as null.
    Q_INVOKABLE void start(const QString &eventId, const QString &source, const QVariantList &items,
        const QStringList &existing, const QString &sessionId = {});
    void start(QString eventId, QString source, QVariantList items, QSet<QString> existing, QString sessionId);

    Q_INVOKABLE void setPicked(int row, bool picked) { m_rows.setPicked(row, picked); }
    Q_INVOKABLE void setText(int row, const QString &text) { m_rows.setText(row, text); }
    // Ticks every selectable row, or unticks them all when all are picked.
    Q_INVOKABLE void toggleAll();
    // Appends an empty own row, which takes the focus.
    Q_INVOKABLE void addOwn();
    Q_INVOKABLE void focusTaken(int row) { m_rows.clearAutoFocus(row); }

    // The body's items: picked, not created, non-blank rows in order.
    QJsonArray items() const;
    // None when nothing was sent or the request failed (the banner then
    // says why); else the service's count, also emitted as `created`.
    QCoro::Task<std::optional<qint64>> create();
    Q_INVOKABLE QCoro::QmlTask createTask();

signals:
    void started();
    void countChanged();
    void errorChanged();
    void created(qint64 count);

private:
    int selectable() const;
    void setError(const QString &error);

    Api &m_api;
    CreateTaskRows m_rows;
    TaskMembers m_members{m_api};
    QString m_eventId;
    QString m_source;
    QString m_sessionId;
    bool m_fromItems = false;
    bool m_started = false;
    QString m_error;
};

} // namespace quillory::app
