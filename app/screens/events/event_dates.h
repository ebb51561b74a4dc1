#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace quillory::app {

// An ISO 8601 date or date-time from the service, in the local zone of
// the clock. A text without offset is read as local wall time. None for
// null, a non-text or an unreadable text.
std::optional<QDateTime> parseIsoLocal(const QVariant &text);

// The short date used everywhere in the client: "d MMM yyyy" in the
// interface language; in Thai "d MMM" and the Buddhist year (year + 543).
// Empty for none or an unreadable text. Without `lang`, the current
// interface language.
QString fmtDate(const QVariant &text);
QString fmtDate(const QVariant &text, const QString &lang);
QString fmtDay(const QDate &day, const QString &lang);

// Abbreviated weekday name of `moment` in `lang` (for the card's date tile).
QString shortWeekday(const QDateTime &moment, const QString &lang);

// "yyyy-MM" of `moment`'s local calendar month; the key of a month group.
QString monthKey(const QDateTime &moment);
// The heading of a month group: "MMMM yyyy", in Thai the month name and the
// Buddhist year. Empty for an unreadable key.
QString monthLabel(const QString &key, const QString &lang);

// 12:00 local time (the clock's zone) on `day`, in UTC, as
// "yyyy-MM-ddTHH:mm:ss.zzzZ": how the event form writes a chosen day.
QString noonUtcIso(const QDate &day);

// The locale used to format dates in the interface language `lang`.
QLocale dateLocale(const QString &lang);

} // namespace quillory::app
