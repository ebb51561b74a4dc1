/*
 * Reads the reply for one session: the nested session record, its segments as sent, and flags for
 * summary, audio and viewer access.
 */
#include "session_detail_record.h"

#include "record_fields.h"

namespace quillory::app {

SessionDetail SessionDetail::fromJson(const QJsonObject &o)
{
    SessionDetail d;
    d.session = SessionRecord::fromJson(o.value(QLatin1String("session")).toObject());
    d.segments = o.value(QLatin1String("segments")).toArray();
    d.hasSummary = isSet(o.value(QLatin1String("summary")));
    d.audioUrl = strictText(o, "audioUrl");
    const QJsonValue expired = o.value(QLatin1String("audioExpiredAt"));
    // An empty-text audioExpiredAt counts as not expired. Any other set value counts as expired,
    // even a number or false.
    d.audioExpired = isSet(expired) && !(expired.isString() && expired.toString().isEmpty());
    d.viewer = strictText(o, "access") == QLatin1String("viewer");
    d.raw = o;
    return d;
}

} // namespace quillory::app
