/*
 * Derives a due date's state, stored form, picker range and badge from a date value and a local
 * "today". dueState classifies by calendarDays, and dueBadge builds on dueState and fmtDate;
 * dueRange and dueStoredForm serve the picker. An absent or unreadable date falls back to "none"
 * or an empty result and never throws.
 */
#include "due.h"

#include "event_dates.h"
#include "i18n.h"

namespace quillory::app {
namespace {
// A due date is "none" when absent: null, undefined or an empty text.
bool absent(const QVariant &v)
{
    // isNull covers a null variant; the string test covers "", which reaches here as a valid,
    // non-null text.
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// Any value is read by its text form, as the service may send a non-text.
QVariant asText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString ? v : QVariant(v.toString());
}
} // namespace

std::optional<int> calendarDays(const QDate &today, const QVariant &date)
{
    const auto moment = parseIsoLocal(asText(date));
    if (!moment)
        return std::nullopt;
    // The date of the moment is taken before counting, so a due time of 00:30 tomorrow counts 1
    // even when it is only minutes away.
    return int(today.daysTo(moment->date()));
}

QString dueState(const QVariant &dueAt, bool closed, const QDate &today)
{
    // A closed task is never overdue, whatever its date.
    if (closed || absent(dueAt))
        return QStringLiteral("none");
    const auto days = calendarDays(today, dueAt);
    if (!days)
        return QStringLiteral("none");
    if (*days < 0)
        return QStringLiteral("overdue");
    if (*days == 0)
        return QStringLiteral("today");
    // Worked cases: -1 gives "overdue", 0 "today", 3 "soon" and 4 "later".
    return *days <= 3 ? QStringLiteral("soon") : QStringLiteral("later");
}

QString dueStoredForm(const QDate &day)
{
    // Built as text: Qt writes a UTC time made with a zone as "+00:00".
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T05:00:00.000Z");
}

DueRange dueRange(const QVariant &current, const QDateTime &now)
{
    constexpr qint64 kDaySecs = 86400;
    DueRange r;
    r.first = now.addSecs(-365 * kDaySecs).date();
    // Seconds are added to the instant `now` and its date is taken afterwards, so the bound
    // follows `now`'s zone.
    r.last = now.addSecs(94608000).date();
    const auto moment = absent(current) ? std::nullopt : parseIsoLocal(asText(current));
    const QDate start = moment ? moment->date() : now.date();
    // qBound moves a start outside the range to the nearer end: a due date before `first` opens
    // the picker on `first`.
    r.start = qBound(r.first, start, r.last);
    return r;
}

DueBadgeLook dueBadge(const I18n &i18n, const QVariant &dueAt, bool closed, const QString &lang, const QDate &today)
{
    DueBadgeLook look;
    // An absent date leaves shown false and text and tone empty.
    if (absent(dueAt))
        return look;
    look.shown = true;
    const QString state = dueState(dueAt, closed, today);
    const QString date = fmtDate(asText(dueAt), lang);
    if (state == QLatin1String("overdue")) {
        look.tone = QStringLiteral("live");
        look.text = i18n.t(QStringLiteral("due_overdue")) + QStringLiteral(" · ") + date;
    } else if (state == QLatin1String("today")) {
        look.tone = QStringLiteral("warn");
        look.text = i18n.t(QStringLiteral("due_today")) + QStringLiteral(" · ") + date;
    } else {
        // A closed task reaches this branch through "none", so even a past date shows muted and
        // without the "overdue" word.
        look.tone = state == QLatin1String("soon") ? QStringLiteral("info") : QStringLiteral("muted");
        look.text = date;
    }
    return look;
}

} // namespace quillory::app
