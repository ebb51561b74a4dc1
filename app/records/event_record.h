#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace quillory::app {

// True exactly for "MEETING" and "INTERVIEW": recorded once, from its page.
bool isSingleKind(const QString &kind);

// An event as the service sends it. `raw` is the record itself, handed on
// unchanged to the pages and forms that take the event as a map.
struct EventRecord {
    QString id;
    QString name;
    // "EVENT" when absent or not a text.
    QString kind = QStringLiteral("EVENT");
    // None while null or absent; a set value that is not a text reads as ""
    // (unreadable, yet not "no date").
    std::optional<QString> date;
    QString createdAt;
    QString venue;
    // None for null or absent: the card then shows no tag chip.
    std::optional<QString> tag;
    // Absent or not a number counts as 0.
    int sessionCount = 0;
    // The event summary; none while null, absent or not a map.
    std::optional<QJsonObject> summary;
    QString summaryAt;
    // Set (whatever its type) once the event has ended.
    std::optional<QString> endedAt;
    // Only an `access` of "viewer" makes the event read-only.
    bool viewer = false;
    QString sharedBy;
    QJsonObject raw;

    static EventRecord fromJson(const QJsonObject &o);
    static EventRecord fromMap(const QVariantMap &map);
    QVariantMap toMap() const { return raw.toVariantMap(); }

    bool single() const;
    bool ended() const { return endedAt.has_value(); }
};

// The records of a list reply's `items`; an item that is not a map reads as
// an empty record.
QList<EventRecord> eventRecords(const QJsonArray &items);

} // namespace quillory::app
