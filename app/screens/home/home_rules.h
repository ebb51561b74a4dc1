#pragma once

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace quillory::app {

// One row of the dashboard's upcoming events, ready to draw.
struct UpcomingRow {
    QJsonObject event;
    QString day; // day of the month of the local date
    QString month; // "MMM" in the interface language
    QString sub; // fmtDate and venue, joined by " · "
    QString pill; // "due_today" or "in_days" worded
    QString pillTone; // "warn" (today) or "info"
    bool single = false;
};

// At most this many upcoming events and due tasks are shown.
inline constexpr int kUpcomingShown = 6;
inline constexpr int kDueShown = 8;

// The next events: a readable date whose local calendar day (in the event
// clock's zone) is `today` or later, not ended, not shared as viewer; sorted
// by the `date` text; the first six.
QList<UpcomingRow> upcomingEvents(const QJsonArray &events, const QDate &today, const QString &lang);

struct DueTasks {
    QList<QJsonObject> shown; // the first eight by the `dueAt` text
    int overdue = 0; // over every kept task, not only the shown ones
};
// Open tasks with a due date: not done, not cancelled.
DueTasks dueTasks(const QJsonArray &tasks, const QDate &today);

// The four figure tiles from the dashboard's `stats`: each a map with
// `key` (events, sessions, audio, tasks), `value`, `label`, `tone` (green,
// blue, purple, amber, red) and `tab` (the tab a tap selects, or -1).
QVariantList figureTiles(const QJsonObject &stats, int overdue);

// The avatar's letter: the first user-perceived character of `name`
// upper-cased, or "?" for an empty name.
QString avatarLetter(const QString &name);

} // namespace quillory::app
