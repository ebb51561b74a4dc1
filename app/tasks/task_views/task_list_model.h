#pragma once

#include "task_record.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>

namespace quillory::app {

// The cards of one task page, in the service's order.
class TaskListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by TaskViewsState")

public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        TextRole,
        NoteRole,
        StatusRole, // effective status
        ClosedRole,
        DueAtRole,
        AssigneeRole,
        CreatorRole,
        CreatedAtRole,
        EventRole,
        EventIdRole,
        EventKindRole,
        SourceIconRole,
        SourceKeyRole, // translation key, or "" when SourceTextRole is shown
        SourceTextRole, // the session's title
        RecordRole // the task record as a map
    };

    explicit TaskListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setTasks(QList<TaskRecord> tasks);
    const QList<TaskRecord> &tasks() const { return m_tasks; }

private:
    QList<TaskRecord> m_tasks;
};

} // namespace quillory::app
