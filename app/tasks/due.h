#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace quillory::app {

class I18n;

// Calendar days from `today` to the local date of `date` (an ISO 8601 text,
// read as fmtDate reads it, in the clock's zone). None when unreadable.
// Days are counted on the calendar, not in 24-hour spans, so a day of 23 or
// 25 hours (a daylight-saving change) still counts as one.
std::optional<int> calendarDays(const QDate &today, const QVariant &date);

// "none", "overdue", "today", "soon" (1-3 days) or "later" of a due date
// on the local date `today`.
QString dueState(const QVariant &dueAt, bool closed, const QDate &today);

// The stored form of a picked day: 05:00 UTC of that day, written as
// "yyyy-MM-ddT05:00:00.000Z" (the form the service and other clients read).
QString dueStoredForm(const QDate &day);

// What the due-date picker offers: the first and last selectable day and
// the day it opens on (the present due date's local date, else today,
// moved to the nearer end when outside the range).
struct DueRange {
    QDate first;
    QDate last;
    QDate start;
};
DueRange dueRange(const QVariant &current, const QDateTime &now);

// The due pill: its text ("" when the date is unreadable) and its colour
// tone ("live", "warn", "info" or "muted"); not shown without a date.
// `i18n` words "overdue" and "today".
struct DueBadgeLook {
    bool shown = false;
    QString text;
    QString tone;
};
DueBadgeLook dueBadge(const I18n &i18n, const QVariant &dueAt, bool closed, const QString &lang, const QDate &today);

} // namespace quillory::app
