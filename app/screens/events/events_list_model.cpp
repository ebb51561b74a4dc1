/*
 * Flattens month groups into list rows and computes every label when it is read, using the current
 * language. setGroups resets the whole model, and the langChanged connection marks all rows
 * changed so views fetch the texts again.
 */
#include "events_list_model.h"

#include "event_dates.h"
#include "i18n.h"

namespace quillory::app {

EventsListModel::EventsListModel(I18n &i18n, QObject *parent)
    : QAbstractListModel(parent)
    , m_i18n(i18n)
{
    // Labels are computed here, so a language switch must redraw every row.
    connect(&m_i18n, &I18n::langChanged, this, [this] {
        // With no rows, index(0) would be invalid, so nothing is emitted.
        if (!m_rows.isEmpty())
            emit dataChanged(index(0), index(int(m_rows.size()) - 1));
    });
}

void EventsListModel::setGroups(const QList<EventGroup> &groups)
{
    beginResetModel();
    m_rows.clear();
    for (const EventGroup &group : groups) {
        // A header row carries its group's key and count with an empty event. Groups of two and
        // one events give five rows: header, card, card, header, card.
        m_rows.append({true, group.key, int(group.events.size()), {}});
        for (const EventRecord &event : group.events)
            m_rows.append({false, group.key, int(group.events.size()), event});
    }
    endResetModel();
}

int EventsListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant EventsListModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes out of range or with a parent.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    const QString lang = m_i18n.lang();
    switch (role) {
    // Group roles are answered on every row, header or card.
    case HeaderRole:
        return row.header;
    case GroupLabelRole:
        return monthLabel(row.groupKey, lang);
    case GroupCountRole:
        return row.groupCount;
    }
    // Card roles return an invalid value on header rows.
    if (row.header)
        return {};
    switch (role) {
    case EventRole:
        return row.event.toMap();
    case EventIdRole:
        return row.event.id;
    case NameRole:
        return row.event.name;
    case TagRole:
        return row.event.tag.value_or(QString());
    case DateLineRole:
        return eventDateLine(row.event, lang);
    case DayRole:
        // Day and weekday come from the sort instant, so an undated event shows its createdAt day,
        // the same day that placed it in its group.
        return sortInstant(row.event).date().day();
    case WeekdayRole:
        return shortWeekday(sortInstant(row.event), lang);
    case ChipsRole:
        return eventCardChips(row.event);
    }
    return {};
}

QHash<int, QByteArray> EventsListModel::roleNames() const
{
    return {
        {HeaderRole, "header"},
        {GroupLabelRole, "groupLabel"},
        {GroupCountRole, "groupCount"},
        {EventRole, "event"},
        {EventIdRole, "eventId"},
        {NameRole, "name"},
        {TagRole, "tag"},
        {DateLineRole, "dateLine"},
        {DayRole, "day"},
        {WeekdayRole, "weekday"},
        {ChipsRole, "chips"},
    };
}

} // namespace quillory::app
