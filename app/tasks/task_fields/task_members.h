#pragma once

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

namespace quillory::app {

class Api;

// The members a task can be assigned to (GET /m/task-members), loaded once
// by each task sheet and again from its retry button.
class TaskMembers : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the task sheets")
    // Each {id (text), name (text or null), email}.
    Q_PROPERTY(QVariantList items READ items NOTIFY changed)
    // The user may assign tasks; false until the list has arrived.
    Q_PROPERTY(bool canAssign READ canAssign NOTIFY changed)
    // The last load failed.
    Q_PROPERTY(bool teamError READ teamError NOTIFY changed)

public:
    // `api` outlives the list.
    explicit TaskMembers(Api &api, QObject *parent = nullptr);

    QVariantList items() const { return m_items; }
    bool canAssign() const { return m_canAssign; }
    bool teamError() const { return m_teamError; }

    // A failure keeps the list and canAssign as they were.
    QCoro::Task<> load();
    Q_INVOKABLE void retry();

signals:
    void changed();
    void loaded();

private:
    Api &m_api;
    QVariantList m_items;
    bool m_canAssign = false;
    bool m_teamError = false;
};

} // namespace quillory::app
