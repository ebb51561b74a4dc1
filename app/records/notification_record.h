#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace quillory::app {

// One notification of the service.
struct Notification {
    QString id;
    QString type;
    // Only a `read` of true counts as read.
    bool read = false;
    // ISO 8601 as sent; may be unreadable.
    QString createdAt;
    // The details (byName, eventName, docName, title, eventId, sessionId,
    // eventKind, kind); empty when the record has none.
    QVariantMap data;

    static Notification fromJson(const QJsonObject &json);
};

// A text value of the details: texts as they are, whole numbers as their
// digits (ids sometimes arrive as numbers), anything else "".
QString detailText(const QVariant &value);

} // namespace quillory::app
