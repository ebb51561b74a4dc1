/*
 * Maps a notification to navigation. notificationRoute picks the target, and
 * openNotificationTarget acts on it: for files it sets the files intent and returns to the first
 * page, and for events or sessions it pushes their page with parameters. The two-argument overload
 * uses the app-wide navigator and files intent.
 */
#include "open_notification_target.h"

#include "app_services.h"
#include "files_intent.h"
#include "navigation.h"

namespace quillory::app {

namespace {
const QString kScreens = QStringLiteral("qrc:/qt/qml/Quillory/screens/");
} // namespace

QUrl notificationsScreenUrl()
{
    return QUrl(kScreens + QStringLiteral("notifications/NotificationsScreen.qml"));
}

QUrl eventPageUrl()
{
    return QUrl(kScreens + QStringLiteral("event_detail/EventDetailScreen.qml"));
}

QUrl sessionPageUrl()
{
    return QUrl(kScreens + QStringLiteral("session_detail/SessionDetailScreen.qml"));
}

void openNotificationTarget(Navigator &nav, FilesIntent &intent, const QString &type, const QVariantMap &data)
{
    const NotifRoute route = notificationRoute(type, data);
    switch (route.kind) {
    case NotifRoute::Files:
        // Files open by leaving a search text and scope in the intent and going back to the first
        // page, rather than pushing a screen.
        intent.set(route.q, route.scope);
        nav.popToFirst();
        break;
    case NotifRoute::Event:
        // Started, not awaited: the caller has nothing to do when it closes.
        nav.push(eventPageUrl(),
            {{QStringLiteral("eventId"), route.id}, {QStringLiteral("name"), route.name},
                {QStringLiteral("single"), route.single}});
        break;
    case NotifRoute::Session:
        nav.push(sessionPageUrl(), {{QStringLiteral("sessionId"), route.id}, {QStringLiteral("title"), route.name}});
        break;
    // A route of None, such as a type without file kind or ids, opens nothing.
    case NotifRoute::None:
        break;
    }
}

void openNotificationTarget(const QString &type, const QVariantMap &data)
{
    openNotificationTarget(navKey(), services().filesIntent(), type, data);
}

} // namespace quillory::app
