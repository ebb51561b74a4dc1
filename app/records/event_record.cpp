/*
 * Reads an event from the service's JSON, or from a QVariantMap through the same JSON path, and
 * lists a reply's items. Every member goes through the record_fields and json_numbers helpers, so
 * wrong types fall back to the header's defaults instead of failing.
 */
#include "event_record.h"

#include "json_numbers.h"
#include "record_fields.h"

#include <QJsonValue>

namespace quillory::app {

EventRecord EventRecord::fromJson(const QJsonObject &o)
{
    EventRecord e;
    e.id = textOf(o.value(QLatin1String("id")));
    e.name = textOf(o.value(QLatin1String("name")));
    const QString kind = strictText(o, "kind");
    // An empty or non-text kind keeps the "EVENT" default.
    if (!kind.isEmpty())
        e.kind = kind;
    const QJsonValue date = o.value(QLatin1String("date"));
    if (isSet(date))
        e.date = date.isString() ? date.toString() : QString();
    e.createdAt = strictText(o, "createdAt");
    e.venue = textOf(o.value(QLatin1String("venue")));
    e.tag = optionalText(o, "tag");
    e.sessionCount = intOf(o, "sessionCount");
    const QJsonValue summary = o.value(QLatin1String("summary"));
    if (summary.isObject())
        e.summary = summary.toObject();
    e.summaryAt = textOf(o.value(QLatin1String("summaryAt")));
    const QJsonValue ended = o.value(QLatin1String("endedAt"));
    if (isSet(ended))
        e.endedAt = ended.isString() ? ended.toString() : QString();
    // access is compared as strict text, so a non-text access leaves the event editable.
    e.viewer = strictText(o, "access") == QLatin1String("viewer");
    e.sharedBy = textOf(o.value(QLatin1String("sharedBy")));
    e.raw = o;
    return e;
}

EventRecord EventRecord::fromMap(const QVariantMap &map)
{
    // The map is converted to JSON first, so map and JSON input share one reading.
    return fromJson(QJsonObject::fromVariantMap(map));
}

bool isSingleKind(const QString &kind)
{
    return kind == QLatin1String("MEETING") || kind == QLatin1String("INTERVIEW");
}

bool EventRecord::single() const
{
    return isSingleKind(kind);
}

QList<EventRecord> eventRecords(const QJsonArray &items)
{
    QList<EventRecord> out;
    out.reserve(items.size());
    for (const QJsonValue &item : items)
        out.append(EventRecord::fromJson(item.toObject()));
    return out;
}

} // namespace quillory::app
