/*
 * Pure helpers that turn a notification's type and detail map into a translation key and
 * parameters, a relative age, an icon name with its colour role, and a NotifRoute saying where a
 * tap leads. The age takes its clock and zone from the caller rather than reading the time itself.
 * The route is acted on by openNotificationTarget.
 */
#include "notif_rules.h"

#include "i18n.h"
#include "shorthands.h"

namespace quillory::app {

namespace {
QString text(const QVariantMap &data, const char *key)
{
    return detailText(data.value(QLatin1String(key)));
}

bool isSingle(const QString &kind)
{
    return kind == QLatin1String("MEETING") || kind == QLatin1String("INTERVIEW");
}

QDateTime readInstant(const QString &value, const QTimeZone &zone)
{
    // Tries the form with milliseconds first, then plain ISO. A string neither form parses gives
    // an invalid QDateTime, which notifAge turns into "".
    QDateTime t = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(value, Qt::ISODate);
    if (!t.isValid())
        return {};
    // Without an offset Qt reads local time; the caller's zone holds.
    if (t.timeSpec() == Qt::LocalTime && zone.isValid())
        t = QDateTime(t.date(), t.time(), zone);
    return t;
}
} // namespace

QString notifKey(const QString &type, const QVariantMap &data)
{
    // Only this type has a variant key; every other type maps straight to "notif_" plus the type,
    // whether or not a translation exists.
    if (type == QLatin1String("file_added") && text(data, "eventName").isEmpty())
        return QStringLiteral("notif_file_added_solo");
    return QStringLiteral("notif_") + type;
}

QVariantMap notifParams(const QVariantMap &data)
{
    const QString title = text(data, "title");
    return {{QStringLiteral("by"), text(data, "byName")}, {QStringLiteral("event"), text(data, "eventName")},
        {QStringLiteral("file"), text(data, "docName")},
        {QStringLiteral("title"), title.isEmpty() ? text(data, "eventName") : title}};
}

QString notifText(const Notification &notification)
{
    return tr(notifKey(notification.type, notification.data), notifParams(notification.data));
}

QString notifAge(const QString &createdAt, const QDateTime &now, const QTimeZone &zone)
{
    const QDateTime created = readInstant(createdAt, zone);
    if (!created.isValid() || !now.isValid())
        return {};
    // secsTo() counts between instants and cuts toward zero.
    const qint64 secs = created.secsTo(now);
    if (secs < 60)
        return tr(QStringLiteral("notif_now"));
    if (secs < 3600)
        return tr(QStringLiteral("notif_ago_min"), {{QStringLiteral("n"), secs / 60}});
    if (secs >= 86400)
        return tr(QStringLiteral("notif_ago_day"), {{QStringLiteral("n"), secs / 86400}});
    return tr(QStringLiteral("notif_ago_hour"), {{QStringLiteral("n"), secs / 3600}});
}

QString notifIcon(const QString &type)
{
    if (type == QLatin1String("event_shared"))
        return QStringLiteral("event");
    if (type == QLatin1String("file_shared") || type == QLatin1String("file_added"))
        return QStringLiteral("description");
    if (type == QLatin1String("session_failed"))
        return QStringLiteral("error");
    return QStringLiteral("check_circle");
}

QString notifIconRole(const QString &type)
{
    return type == QLatin1String("session_failed") ? QStringLiteral("live") : QStringLiteral("accent");
}

NotifRoute notificationRoute(const QString &type, const QVariantMap &data)
{
    NotifRoute route;
    // The event is single when either eventKind or kind names a meeting or an interview.
    const bool single = isSingle(text(data, "eventKind")) || isSingle(text(data, "kind"));
    const QString eventId = text(data, "eventId");
    const QString sessionId = text(data, "sessionId");
    const QString eventName = text(data, "eventName");
    auto toEvent = [&](bool flag) {
        route.kind = NotifRoute::Event;
        route.id = eventId;
        route.name = eventName;
        route.single = flag;
    };

    // The order of checks matters. File types win over any ids. event_shared with an event id
    // opens the event. Otherwise a session id opens its session, unless the event is single and
    // has an id, which opens the event instead. A bare event id opens the event, and anything else
    // leaves kind None.
    if (type == QLatin1String("file_shared") || type == QLatin1String("file_added")) {
        route.kind = NotifRoute::Files;
        route.q = text(data, "docName");
        route.scope = type == QLatin1String("file_shared") ? QStringLiteral("shared") : QStringLiteral("all");
    } else if (type == QLatin1String("event_shared") && !eventId.isEmpty()) {
        toEvent(single);
    } else if (!sessionId.isEmpty()) {
        if (single && !eventId.isEmpty()) {
            toEvent(true);
        } else {
            route.kind = NotifRoute::Session;
            route.id = sessionId;
            route.name = text(data, "title");
        }
    } else if (!eventId.isEmpty()) {
        toEvent(single);
    }
    return route;
}

} // namespace quillory::app
