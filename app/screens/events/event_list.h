#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

#include "event_record.h"
#include "shorthands.h"

namespace quillory::app {

// Upcoming or history: an ended event is history; otherwise an event
// without a readable `date` is upcoming, else it is upcoming when its local
// calendar day is not before today (the clock).
bool isUpcomingEvent(const EventRecord &event);

// `date`, else `createdAt`, in local time; the current moment when the
// chosen text is unreadable. Orders, groups and dates the card.
QDateTime sortInstant(const EventRecord &event);

// Whether `name`, `venue` or `tag` contains `filter` (already trimmed and
// lower-cased), ignoring case. An empty filter matches every event.
bool matchesFilter(const EventRecord &event, const QString &filter);

struct EventGroup {
    QString key; // "yyyy-MM" of the events' sort instants
    QList<EventRecord> events;
};

// The events of one segment that pass the filter, sorted by sort instant
// (soonest first when `upcoming`, latest first otherwise; equal instants keep
// the service's order) and grouped by month in that order.
QList<EventGroup> buildEventGroups(const QList<EventRecord> &events, bool upcoming, const QString &filter);

// The muted line under a card's name: fmtDate(date) and venue joined with
// " · ", or tr("no_date") when both are empty.
QString eventDateLine(const EventRecord &event, const QString &lang);

// The chips of an event card, in order, as maps {style, icon, text, kind}:
// style "kind" (the kind pill), "plain", "accent" or "warn".
QVariantList eventCardChips(const EventRecord &event);

} // namespace quillory::app
