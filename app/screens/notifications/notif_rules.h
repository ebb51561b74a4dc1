#pragma once

#include "notification_record.h"
#include "shorthands.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QVariantMap>

namespace quillory::app {

// The translation key of a notification: "notif_" + type, or
// "notif_file_added_solo" for a "file_added" without an event name.
QString notifKey(const QString &type, const QVariantMap &data);
// {by, event, file, title} of the details, each "" when absent; `title`
// falls back to the event name.
QVariantMap notifParams(const QVariantMap &data);
// tr(notifKey, notifParams): an unknown type shows its key.
QString notifText(const Notification &notification);

// The age of `createdAt` at `now`, counted in whole seconds between the two
// instants (never a difference of wall times, so a daylight-saving change
// does not stretch it). A creation time without an offset is read in
// `zone`. "" when unreadable; a time in the future reads as now.
QString notifAge(const QString &createdAt, const QDateTime &now, const QTimeZone &zone);

// Icon name and colour role ("accent", "live") of a type.
QString notifIcon(const QString &type);
QString notifIconRole(const QString &type);

// Where a notification leads, as a plain value.
struct NotifRoute {
    enum Kind { None, Files, Event, Session };
    Kind kind = None;
    // Files: the search text and scope ("shared" or "all").
    QString q;
    QString scope;
    // Event: id, name and single-meeting flag; Session: id and title.
    QString id;
    QString name;
    bool single = false;

    bool operator==(const NotifRoute &) const = default;
};

// The routing table of notifications (and of tapped push messages).
NotifRoute notificationRoute(const QString &type, const QVariantMap &data);

} // namespace quillory::app
