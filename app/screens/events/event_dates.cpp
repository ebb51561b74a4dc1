/*
 * Reads the service's ISO timestamps into the zone of services().clock() and formats days and
 * month headings in the interface language. fmtDate chains parseIsoLocal and fmtDay. noonUtcIso
 * goes the other way and writes a chosen day back as UTC. Thai output appends the Buddhist year to
 * a pattern that has no year.
 */
#include "event_dates.h"

#include "app_services.h"
#include "core/clock.h"
#include "i18n.h"

#include <QLocale>
#include <QTimeZone>

namespace quillory::app {
namespace {
const QString kThai = QStringLiteral("th");

QString buddhistYear(const QDate &day)
{
    // Example: 2024 gives "2567".
    return QString::number(day.year() + 543);
}
} // namespace

QLocale dateLocale(const QString &lang)
{
    if (lang == QLatin1String("en"))
        return QLocale(QLocale::English, QLocale::UnitedStates);
    // An empty language falls back to the Thai locale; "en" is pinned to US English.
    return QLocale(lang.isEmpty() ? kThai : lang);
}

std::optional<QDateTime> parseIsoLocal(const QVariant &text)
{
    if (text.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString value = text.toString().trimmed();
    if (value.isEmpty())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    const QTimeZone zone = services().clock().timeZone();
    // A text without an offset is kept as wall time in the clock's zone, not converted:
    // "2024-03-05T09:00:00" stays 09:00 there. A time that zone cannot represent gives none.
    if (parsed.timeSpec() == Qt::LocalTime) {
        const QDateTime local(parsed.date(), parsed.time(), zone);
        if (!local.isValid())
            return std::nullopt;
        return local;
    }
    // A text with an offset or Z names a moment, which is shifted into the clock's zone.
    return parsed.toTimeZone(zone);
}

QString fmtDay(const QDate &day, const QString &lang)
{
    if (!day.isValid())
        return {};
    if (lang == kThai)
        return dateLocale(lang).toString(day, QStringLiteral("d MMM")) + QLatin1Char(' ') + buddhistYear(day);
    return dateLocale(lang).toString(day, QStringLiteral("d MMM yyyy"));
}

QString fmtDate(const QVariant &text, const QString &lang)
{
    const auto moment = parseIsoLocal(text);
    return moment ? fmtDay(moment->date(), lang) : QString();
}

QString fmtDate(const QVariant &text)
{
    return fmtDate(text, services().i18n().lang());
}

QString shortWeekday(const QDateTime &moment, const QString &lang)
{
    return dateLocale(lang).toString(moment.date(), QStringLiteral("ddd"));
}

QString monthKey(const QDateTime &moment)
{
    return moment.date().toString(QStringLiteral("yyyy-MM"));
}

QString monthLabel(const QString &key, const QString &lang)
{
    // Day 15 only makes the key a full date; a key such as "2024-13" gives an invalid date and an
    // empty label.
    const QDate day = QDate::fromString(key + QStringLiteral("-15"), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return {};
    if (lang == kThai)
        return dateLocale(lang).toString(day, QStringLiteral("MMMM")) + QLatin1Char(' ') + buddhistYear(day);
    return dateLocale(lang).toString(day, QStringLiteral("MMMM yyyy"));
}

QString noonUtcIso(const QDate &day)
{
    // Example: in a UTC+7 zone, 5 Mar 2024 gives "2024-03-05T05:00:00.000Z"; for any offset under
    // twelve hours, noon keeps the same calendar date in UTC.
    const QDateTime noon(day, QTime(12, 0), services().clock().timeZone());
    return noon.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

} // namespace quillory::app
