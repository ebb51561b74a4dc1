/*
 * Implements the QML singleton by forwarding to app-wide functions of the same names, plus date
 * picker helpers that read the services clock.
 */
#include "event_rules.h"

#include "app_services.h"
#include "core/clock.h"
#include "event_dates.h"
#include "event_kinds.h"

namespace quillory::app {

QStringList EventRules::kinds() const
{
    return eventKinds();
}

QString EventRules::fmtDate(const QVariant &text, const QString &lang) const
{
    return app::fmtDate(text, lang);
}

bool EventRules::isSingleKind(const QString &kind) const
{
    return app::isSingleKind(kind);
}

QString EventRules::kindIcon(const QString &kind) const
{
    return app::kindIcon(kind);
}

QString EventRules::kindPalette(const QString &kind) const
{
    return app::kindPalette(kind);
}

QString EventRules::today() const
{
    // Same "yyyy-MM-dd" shape that splitDay parses back.
    return services().clock().now().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QVariantMap EventRules::splitDay(const QString &day) const
{
    QDate date = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
    // Empty or unreadable text starts the picker on today, so the parts are always a valid date.
    if (!date.isValid())
        date = services().clock().now().date();
    return {{QStringLiteral("year"), date.year()}, {QStringLiteral("month"), date.month()},
        {QStringLiteral("day"), date.day()}};
}

QString EventRules::fmtDay(int year, int month, int day, const QString &lang) const
{
    // The parts are not checked; an impossible day, such as day 31 of month 4, reaches fmtDay as
    // an invalid QDate.
    return app::fmtDay(QDate(year, month, day), lang);
}

QString EventRules::monthTitle(int year, int month, const QString &lang) const
{
    // Day 1 only builds the "yyyy-MM" key, the same shape as the list's group keys.
    return monthLabel(QDate(year, month, 1).toString(QStringLiteral("yyyy-MM")), lang);
}

QVariantMap EventRules::eventPageArgs(const QVariantMap &map) const
{
    return app::eventPageArgs(map);
}

} // namespace quillory::app
