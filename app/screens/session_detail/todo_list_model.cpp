/*
 * A flat QML list model of summary to-dos with the roles "text", "note" and "done". setTodos
 * rebuilds the rows from JSON: it resets the model only when the count changes, and otherwise
 * signals just the rows that differ. setDone flips one row's flag locally.
 */
#include "todo_list_model.h"

#include "summary_export.h"

#include <QJsonObject>

namespace quillory::app {

int TodoListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TodoListModel::data(const QModelIndex &index, int role) const
{
    // checkIndex rejects an invalid index, a row out of range or one with a parent, so at() below
    // always has its row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Todo &todo = m_rows.at(index.row());
    switch (role) {
    case TextRole:
        return todo.text;
    case NoteRole:
        return todo.note;
    case DoneRole:
        return todo.done;
    default:
        return {};
    }
}

QHash<int, QByteArray> TodoListModel::roleNames() const
{
    return {{TextRole, "text"}, {NoteRole, "note"}, {DoneRole, "done"}};
}

void TodoListModel::setTodos(const QJsonArray &todos)
{
    QList<Todo> rows;
    for (const QJsonValue &value : todos) {
        const QJsonObject todo = value.toObject();
        rows.append({textOf(todo.value(QLatin1String("text"))), textOf(todo.value(QLatin1String("note"))),
            todo.value(QLatin1String("done")).toBool()});
    }
    // A different count resets the whole view. With the same count, for example three rows where
    // only row 1's done changed, only row 1 gets dataChanged, and the other delegates stay put.
    if (rows.size() != m_rows.size()) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i] == m_rows[i])
            continue;
        m_rows[i] = rows[i];
        // No role list is passed, so every role of that row refreshes.
        emit dataChanged(index(i), index(i));
    }
}

void TodoListModel::setDone(int row, bool done)
{
    // A row out of range, or one already in that state, changes nothing and emits no signal.
    if (row < 0 || row >= m_rows.size() || m_rows[row].done == done)
        return;
    m_rows[row].done = done;
    emit dataChanged(index(row), index(row), {DoneRole});
}

} // namespace quillory::app
