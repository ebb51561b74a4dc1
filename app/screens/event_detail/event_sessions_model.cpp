/*
 * Feeds the sessions tab's list from session records while keeping the list's delegates across
 * reloads. setSessions compares the new list with the held one by id, position by position. A
 * different id sequence resets the whole model. The same sequence copies only the rows whose shown
 * fields differ and signals dataChanged for each of them. data derives the live flag, the job flag
 * and the tile line from the record on every read, so retranslate only has to announce the line
 * role.
 */
#include "event_sessions_model.h"

namespace quillory::app {
namespace {
// Needs the same length and the same id at each position, so a reorder counts as a different list
// and leads to a reset.
bool sameIds(const QList<SessionRecord> &a, const QList<SessionRecord> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id)
            return false;
    }
    return true;
}
// A row counts as unchanged when these six fields match; a change in any other field of the record
// does not update the row.
bool sameRow(const SessionRecord &a, const SessionRecord &b)
{
    return a.title == b.title && a.statusText == b.statusText && a.source == b.source && a.speaker == b.speaker
        && a.durationSec == b.durationSec && a.progress == b.progress;
}
} // namespace

int EventSessionsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant EventSessionsModel::data(const QModelIndex &index, int role) const
{
    // Rejects an index from another model or past the end before at() is used.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SessionRecord &s = m_rows.at(index.row());
    switch (role) {
    case IdRole:
        return s.id;
    case TitleRole:
        return s.title;
    case StatusRole:
        return s.statusText;
    case LiveRole:
        return s.live();
    case LineRole:
        // Computed on each read rather than stored, which is why retranslate only has to signal
        // this role.
        return sessionTileLine(s);
    case JobRole:
        return s.working();
    case ProgressRole:
        return s.progress;
    default:
        return {};
    }
}

QHash<int, QByteArray> EventSessionsModel::roleNames() const
{
    return {{IdRole, "sessionId"}, {TitleRole, "title"}, {StatusRole, "status"}, {LiveRole, "live"}, {LineRole, "line"},
        {JobRole, "job"}, {ProgressRole, "progress"}};
}

void EventSessionsModel::setSessions(const QList<SessionRecord> &sessions)
{
    // Any added, removed or reordered session changes the id sequence; this reset is the only path
    // that changes the row count.
    if (!sameIds(m_rows, sessions)) {
        beginResetModel();
        m_rows = sessions;
        endResetModel();
        return;
    }
    // Here both lists hold the same ids in the same order, so index i is the same session in both.
    // No role list is passed, so every role of the row counts as changed.
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        if (sameRow(m_rows[i], sessions[i]))
            continue;
        m_rows[i] = sessions[i];
        emit dataChanged(index(int(i)), index(int(i)));
    }
}

void EventSessionsModel::retranslate()
{
    // With no rows, index(0) and index(-1) would both be invalid, so nothing is signalled.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {LineRole});
}

} // namespace quillory::app
