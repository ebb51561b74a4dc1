/*
 * Exposes one page of TaskRecord values to QML as a flat list model; setTasks swaps the whole list
 * inside a model reset, and data works out the status, closed flag and the source icon and texts
 * from each record on every read.
 */
#include "task_list_model.h"

namespace quillory::app {

TaskListModel::TaskListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int TaskListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_tasks.size());
}

QVariant TaskListModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes and any index with a parent before at() is reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TaskRecord &t = m_tasks.at(index.row());
    const bool fromEvent = t.source == QLatin1String("event");
    const bool fromSession = t.source == QLatin1String("session");
    switch (role) {
    case IdRole:
        return t.id;
    case TextRole:
        return t.text;
    case NoteRole:
        return t.note;
    case StatusRole:
        return t.effectiveStatus();
    case ClosedRole:
        return t.closed();
    case DueAtRole:
        return t.dueAt;
    case AssigneeRole:
        return t.assignee;
    case CreatorRole:
        return t.creator;
    case CreatedAtRole:
        return t.createdAt;
    case EventRole:
        return t.event;
    case EventIdRole:
        return t.eventId;
    case EventKindRole:
        return t.eventKind;
    // event gives auto_awesome, session gives mic, and any other source gives notes.
    case SourceIconRole:
        return fromEvent  ? QStringLiteral("auto_awesome")
            : fromSession ? QStringLiteral("mic")
                          : QStringLiteral("notes");
    // A session task with a title yields "" so the view shows SourceTextRole instead; a session
    // task without a title gets task_from_session.
    case SourceKeyRole:
        if (fromEvent)
            return QStringLiteral("task_from_event");
        if (fromSession)
            return t.session.isEmpty() ? QStringLiteral("task_from_session") : QString();
        return QStringLiteral("task_from_manual");
    case SourceTextRole:
        return fromSession ? t.session : QString();
    case RecordRole:
        return t.raw.toVariantMap();
    default:
        return {};
    }
}

QHash<int, QByteArray> TaskListModel::roleNames() const
{
    return {{IdRole, "taskId"}, {TextRole, "text"}, {NoteRole, "note"}, {StatusRole, "status"}, {ClosedRole, "closed"},
        {DueAtRole, "dueAt"}, {AssigneeRole, "assignee"}, {CreatorRole, "creator"}, {CreatedAtRole, "createdAt"},
        {EventRole, "event"}, {EventIdRole, "eventId"}, {EventKindRole, "eventKind"}, {SourceIconRole, "sourceIcon"},
        {SourceKeyRole, "sourceKey"}, {SourceTextRole, "sourceText"}, {RecordRole, "record"}};
}

void TaskListModel::setTasks(QList<TaskRecord> tasks)
{
    // The reset around the swap makes views drop every row before the list changes size.
    beginResetModel();
    m_tasks = std::move(tasks);
    endResetModel();
}

} // namespace quillory::app
