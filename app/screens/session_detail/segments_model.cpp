/*
 * Holds a session's transcript segments as a flat list model for QML. apply() merges a new list
 * into the current rows in place. Only rows that differ are reported changed, and the tail is
 * inserted or removed, so views keep their scroll position. After each apply it records whether
 * the starts are in order. activeIdx and activeRow use that to find the segment playing at a given
 * second.
 */
#include "segments_model.h"

#include "active_line.h"
#include "api_helpers.h"

#include <QJsonObject>

namespace quillory::app {

SegmentsModel::SegmentsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int SegmentsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SegmentsModel::data(const QModelIndex &index, int role) const
{
    // Invalid or out-of-range indexes give an empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Segment &s = m_rows.at(index.row());
    switch (role) {
    case IdxRole:
        return s.idx;
    case StartSecRole:
        return s.startSec;
    case EndSecRole:
        return s.endSec;
    case TextRole:
    case Qt::DisplayRole:
        return s.text;
    case TimeRole:
        // The start second is formatted for display, as fmtTs does for time links.
        return fmtTs(s.startSec);
    default:
        return {};
    }
}

QHash<int, QByteArray> SegmentsModel::roleNames() const
{
    return {
        {IdxRole, "idx"}, {StartSecRole, "startSec"}, {EndSecRole, "endSec"}, {TextRole, "text"}, {TimeRole, "time"}};
}

void SegmentsModel::apply(const QJsonArray &segments)
{
    apply(segmentsWithText(segments));
}

void SegmentsModel::apply(const QList<Segment> &rows)
{
    const int before = int(m_rows.size());
    const int after = int(rows.size());
    const int overlap = std::min(before, after);
    // Rows both lists have: changed ones are reported, equal ones untouched.
    int first = -1, last = -1;
    for (int i = 0; i < overlap; ++i) {
        if (m_rows.at(i) == rows.at(i))
            continue;
        m_rows[i] = rows.at(i);
        if (first < 0)
            first = i;
        last = i;
    }
    // One range covers everything from the first to the last changed row: if rows 2 and 5 changed,
    // rows 2 to 5 are reported.
    if (first >= 0)
        emit dataChanged(index(first), index(last));
    if (after > before) {
        // Rows past the old end are inserted: 3 rows before and 5 after inserts rows 3 and 4.
        beginInsertRows({}, before, after - 1);
        m_rows.append(rows.mid(before));
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_rows.resize(after);
        endRemoveRows();
    }
    // Recomputed on each apply, because the lookups depend on it to choose a binary search or a
    // scan.
    m_sorted = startsNeverDecrease(m_rows);
    // countChanged fires only when the number of rows changes, not when rows only change in place.
    if (after != before)
        emit countChanged();
}

int SegmentsModel::activeIdx(int second) const
{
    return int(activeIdxAt(m_rows, m_sorted, second).value_or(-1));
}

int SegmentsModel::activeRow(int second) const
{
    const std::optional<int> idx = activeIdxAt(m_rows, m_sorted, second);
    if (!idx)
        return -1;
    // Several rows may share an idx, so the search runs from the end for the last one with that
    // idx that has started by `second`.
    for (qsizetype row = m_rows.size() - 1; row >= 0; --row) {
        if (m_rows.at(row).idx == *idx && m_rows.at(row).startSec <= second)
            return int(row);
    }
    return -1;
}

} // namespace quillory::app
