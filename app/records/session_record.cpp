/*
 * Reads a session from the service's JSON and maps its status text to a SessionStatus. fromJson
 * keeps the status both as sent and as the enum. isBusy builds on isWorking, so busy covers every
 * working status plus Recording.
 */
#include "session_record.h"

#include "record_fields.h"

#include <QHash>

namespace quillory::app {

namespace SessionStatus {
Status fromText(const QString &text)
{
    // Lookups are case-sensitive: "done" is Unknown, not Done.
    static const QHash<QString, Status> byText{
        {QStringLiteral("NEW"), New},
        {QStringLiteral("RECORDING"), Recording},
        {QStringLiteral("QUEUED"), Queued},
        {QStringLiteral("TRANSCRIBING"), Transcribing},
        {QStringLiteral("SUMMARIZING"), Summarizing},
        {QStringLiteral("DONE"), Done},
        {QStringLiteral("FAILED"), Failed},
    };
    // Any text not in the table, including "", gives Unknown.
    return byText.value(text, Unknown);
}

bool isWorking(Status status)
{
    return status == Queued || status == Transcribing || status == Summarizing;
}

bool isBusy(Status status)
{
    return status == Recording || isWorking(status);
}
} // namespace SessionStatus

SessionRecord SessionRecord::fromJson(const QJsonObject &o)
{
    SessionRecord s;
    s.id = textOf(o.value(QLatin1String("id")));
    s.title = textOf(o.value(QLatin1String("title")));
    // strictText makes a non-text status "", which the lookup below turns into Unknown.
    s.statusText = strictText(o, "status");
    s.status = SessionStatus::fromText(s.statusText);
    s.source = strictText(o, "source");
    s.speaker = textOf(o.value(QLatin1String("speaker")));
    // numberOf keeps fractions, so a duration of 12.5 stays 12.5.
    s.durationSec = numberOf(o, "durationSec");
    s.progress = numberOf(o, "progress");
    s.error = strictText(o, "error");
    s.style = strictText(o, "style");
    s.language = strictText(o, "language");
    s.eventId = textOf(o.value(QLatin1String("eventId")));
    s.raw = o;
    return s;
}

} // namespace quillory::app
