/*
 * Pure functions that turn the dashboard's JSON into what the home tab draws: upcoming event rows,
 * open due tasks with an overdue count, four figure tiles and the avatar letter. None of them keep
 * state, so the caller can rebuild everything from its held data at any time.
 */
#include "home_rules.h"

#include "api_helpers.h"
#include "due.h"
#include "event_dates.h"
#include "event_kinds.h"
#include "i18n.h"
#include "json_numbers.h"
#include "service_text.h"

#include <QTextBoundaryFinder>

#include "shorthands.h"
#include <algorithm>

namespace quillory::app {
namespace {
QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

bool present(const QJsonValue &v)
{
    // Missing and null both count as absent. So "endedAt": null keeps an event, and "dueAt": null
    // drops a task.
    return !v.isUndefined() && !v.isNull();
}

// Whole numbers as the service counts them; anything else counts as 0.
qint64 count(const QJsonObject &stats, const char *key)
{
    return integerOf(stats.value(QLatin1String(key)), 0, LLONG_MIN, LLONG_MAX);
}

QVariantMap tile(const char *key, const QString &value, const QString &label, const char *tone, int tab)
{
    return {{QStringLiteral("key"), QLatin1String(key)}, {QStringLiteral("value"), value},
        {QStringLiteral("label"), label}, {QStringLiteral("tone"), QLatin1String(tone)}, {QStringLiteral("tab"), tab}};
}
} // namespace

QList<UpcomingRow> upcomingEvents(const QJsonArray &events, const QDate &today, const QString &lang)
{
    QList<std::pair<QString, QJsonObject>> kept;
    for (const QJsonValue &v : events) {
        const QJsonObject e = v.toObject();
        if (present(e.value(QLatin1String("endedAt"))) || text(e, "access") == QLatin1String("viewer"))
            continue;
        const auto moment = parseIsoLocal(e.value(QLatin1String("date")).toVariant());
        // An unreadable date drops the event, just as a past day does.
        if (!moment || moment->date() < today)
            continue;
        kept.append({text(e, "date"), e});
    }
    // Rows sort by the raw date text, not by the parsed moment; stable_sort keeps equal texts in
    // their input order.
    std::stable_sort(kept.begin(), kept.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<UpcomingRow> rows;
    for (const auto &[date, e] : kept) {
        // Filtering and sorting run over all events before this cut, so the six shown are the
        // earliest kept ones, not the first six received.
        if (rows.size() == kUpcomingShown)
            break;
        const QDate day = parseIsoLocal(date)->date();
        UpcomingRow row;
        row.event = e;
        row.day = QString::number(day.day());
        row.month = dateLocale(lang).toString(day, QStringLiteral("MMM"));
        QStringList parts;
        for (const QString &part : {fmtDate(date, lang), isolated(text(e, "venue"))}) {
            if (!part.isEmpty())
                parts << part;
        }
        row.sub = parts.join(QStringLiteral(" · "));
        // Example: today is the 3rd and the event is on the 5th, so days is 2 and the in_days pill
        // gets n = 2. An event on the same day gives due_today in the warn tone.
        const int days = int(today.daysTo(day));
        row.pill = days == 0 ? app::tr(QStringLiteral("due_today"))
                             : app::tr(QStringLiteral("in_days"), {{QStringLiteral("n"), days}});
        row.pillTone = days == 0 ? QStringLiteral("warn") : QStringLiteral("info");
        row.single = isSingleKind(text(e, "kind"));
        rows.append(row);
    }
    return rows;
}

DueTasks dueTasks(const QJsonArray &tasks, const QDate &today)
{
    QList<QJsonObject> kept;
    for (const QJsonValue &v : tasks) {
        const QJsonObject t = v.toObject();
        // done must be exactly true; a done field of 1 or "true" keeps the task.
        if (t.value(QLatin1String("done")) == QJsonValue(true) || text(t, "status") == QLatin1String("CANCELLED")
            || !present(t.value(QLatin1String("dueAt"))))
            continue;
        kept.append(t);
    }
    std::stable_sort(
        kept.begin(), kept.end(), [](const auto &a, const auto &b) { return text(a, "dueAt") < text(b, "dueAt"); });
    DueTasks due;
    for (const QJsonObject &t : kept) {
        // Example: twelve kept tasks with ten past due give overdue 10, while at most eight are
        // shown.
        if (dueState(t.value(QLatin1String("dueAt")).toVariant(), false, today) == QLatin1String("overdue"))
            ++due.overdue;
    }
    // mid returns fewer than eight when fewer tasks were kept.
    due.shown = kept.mid(0, kDueShown);
    return due;
}

QVariantList figureTiles(const QJsonObject &stats, int overdue)
{
    QString tasksLabel = app::tr(QStringLiteral("tasks_open"));
    // The tasks label gains the overdue count only when there is at least one overdue task.
    if (overdue > 0)
        tasksLabel
            += QStringLiteral(" · ") + app::tr(QStringLiteral("due_overdue_n"), {{QStringLiteral("n"), overdue}});
    const QJsonValue audio = stats.value(QLatin1String("audioSec"));
    return {
        tile("events", QString::number(count(stats, "events")), app::tr(QStringLiteral("stat_events")), "green", 1),
        tile("sessions", QString::number(count(stats, "done")) + u'/' + QString::number(count(stats, "sessions")),
            app::tr(QStringLiteral("stat_done")), "blue", -1),
        tile("audio", fmtTs(audio.isDouble() ? audio.toDouble() : 0), app::tr(QStringLiteral("stat_audio")), "purple",
            -1),
        tile("tasks", QString::number(count(stats, "openTodos")), tasksLabel, overdue > 0 ? "red" : "amber", 2),
    };
}

QString avatarLetter(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // Cutting at a grapheme boundary keeps a letter together with its combining marks, and keeps a
    // surrogate pair whole.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = finder.toNextBoundary();
    // If no boundary is found past 0, one code unit is taken.
    return trimmed.left(end > 0 ? end : 1).toUpper();
}

} // namespace quillory::app
