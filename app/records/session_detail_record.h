#pragma once

#include "session_record.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

namespace quillory::app {

// The reply of GET /sessions/<id>. `raw` is the reply itself, for the views
// and the finished session's parts that read the summary.
struct SessionDetail {
    SessionRecord session;
    // Every item as sent, also those without text: continuing a recording
    // numbers past all of them. A non-list reads as empty.
    QJsonArray segments;
    // Null or absent: no summary yet.
    bool hasSummary = false;
    // "" for null, absent or not a text: nothing to play.
    QString audioUrl;
    // A set, non-empty `audioExpiredAt`: the audio is no longer kept.
    bool audioExpired = false;
    // Only an `access` of "viewer" makes the page read-only.
    bool viewer = false;
    QJsonObject raw;

    static SessionDetail fromJson(const QJsonObject &o);
    QVariantMap toMap() const { return raw.toVariantMap(); }
};

} // namespace quillory::app
