/*
 * List model of the bulk creation sheet's rows, exposing each field as a QML role. The model owns
 * each row's TaskDetails: reset and append reparent them to itself, and reset schedules the old
 * ones for deletion. setText and setPicked ignore created rows and out-of-range indexes. Both emit
 * edited after dataChanged, so the count can follow; clearAutoFocus emits no edited.
 */
#include "create_task_rows.h"

namespace quillory::app {

CreateTaskRows::CreateTaskRows(QObject *parent)
    : QAbstractListModel(parent)
{
}

int CreateTaskRows::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invalid root has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CreateTaskRows::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CreateTaskRow &r = m_rows.at(index.row());
    switch (role) {
    case TextRole:
        return r.text;
    case DetailsRole:
        return QVariant::fromValue(r.details);
    case PickedRole:
        return r.picked;
    case CreatedRole:
        return r.created;
    case OwnRole:
        return r.own;
    case AutoFocusRole:
        return r.autoFocus;
    default:
        return {};
    }
}

QHash<int, QByteArray> CreateTaskRows::roleNames() const
{
    return {{TextRole, "text"}, {DetailsRole, "details"}, {PickedRole, "picked"}, {CreatedRole, "created"},
        {OwnRole, "own"}, {AutoFocusRole, "autoFocus"}};
}

void CreateTaskRows::reset(QList<CreateTaskRow> rows)
{
    beginResetModel();
    // Deletion is deferred to the event loop, so the old objects stay valid until control returns
    // there.
    for (CreateTaskRow &r : m_rows)
        r.details->deleteLater();
    m_rows = std::move(rows);
    for (CreateTaskRow &r : m_rows)
        r.details->setParent(this);
    endResetModel();
    emit edited();
}

void CreateTaskRows::append(CreateTaskRow row)
{
    const int at = int(m_rows.size());
    beginInsertRows({}, at, at);
    row.details->setParent(this);
    m_rows.append(row);
    endInsertRows();
    emit edited();
}

void CreateTaskRows::setText(int row, const QString &text)
{
    // Created rows keep their text.
    if (row < 0 || row >= m_rows.size() || m_rows[row].created)
        return;
    CreateTaskRow &r = m_rows[row];
    // Every edit ticks the row.
    const bool tick = !r.picked;
    // The same text on a row that is already ticked changes nothing and emits nothing.
    if (r.text == text && !tick)
        return;
    r.text = text;
    r.picked = true;
    changedAt(row, tick ? QList<int>{TextRole, PickedRole} : QList<int>{TextRole});
}

void CreateTaskRows::setPicked(int row, bool picked)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].created || m_rows[row].picked == picked)
        return;
    m_rows[row].picked = picked;
    changedAt(row, {PickedRole});
}

void CreateTaskRows::clearAutoFocus(int row)
{
    if (row < 0 || row >= m_rows.size() || !m_rows[row].autoFocus)
        return;
    m_rows[row].autoFocus = false;
    const QModelIndex i = index(row);
    // Focus is not an edit, so no edited signal is emitted.
    emit dataChanged(i, i, {AutoFocusRole});
}

void CreateTaskRows::changedAt(int row, const QList<int> &roles)
{
    const QModelIndex i = index(row);
    emit dataChanged(i, i, roles);
    emit edited();
}

} // namespace quillory::app
