/*
 * Reads a notification from the service's JSON and turns detail values into display text.
 */
#include "notification_record.h"

#include <QJsonValue>

#include <cmath>

namespace quillory::app {

QString detailText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Every integer type becomes its decimal digits, e.g. an Int of 42 gives "42".
        return QString::number(value.toLongLong());
    case QMetaType::Double: {
        const double d = value.toDouble();
        // Beyond 2^53 a double no longer names one integer.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) <= 9007199254740992.0)
            return QString::number(qint64(d));
        // A fraction, NaN, infinity or a value beyond 2^53 gives "", so 2.5 reads as no text.
        return {};
    }
    default:
        return {};
    }
}

Notification Notification::fromJson(const QJsonObject &json)
{
    Notification n;
    // The id goes through detailText, so a numeric id such as 17 becomes "17" and an absent id
    // gives "".
    n.id = detailText(json.value(QLatin1String("id")).toVariant());
    n.type = json.value(QLatin1String("type")).toString();
    // Compares against a JSON true, so a text "true" or the number 1 stays unread.
    n.read = json.value(QLatin1String("read")) == QJsonValue(true);
    n.createdAt = json.value(QLatin1String("createdAt")).toString();
    // A missing or non-map data member yields an empty map.
    n.data = json.value(QLatin1String("data")).toObject().toVariantMap();
    return n;
}

} // namespace quillory::app
