// The stand-in's spoken recording (made at build time, see
// scripts/make-spoken-session.sh) and the finished sessions that use it.
#include "fake_impl.h"

#include <QFile>
#include <QJsonDocument>

namespace quillory::fake {

namespace {
// Reads a file from the directory fixed at build time by FAKE_MEDIA_DIR. A missing or unreadable
// file gives an empty array rather than an error.
QByteArray mediaFile(const char *name)
{
    QFile file(QStringLiteral(FAKE_MEDIA_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fixed summary with the same keys as the other seeded summaries; its article is an empty
// string.
QJsonObject spokenSummary()
{
    return QJsonObject{{"tldr", "The third-quarter budget is approved; two engineers join in May."},
        {"points", QJsonArray{"Budget approved", "Two hires in May"}},
        {"sections",
            QJsonArray{QJsonObject{{"t", "00:00"}, {"title", "Welcome"}, {"bullets", QJsonArray{"Weekly sync"}}},
                QJsonObject{{"t", "00:03"}, {"title", "Budget"}, {"bullets", QJsonArray{"Third quarter approved"}}},
                QJsonObject{{"t", "00:06"}, {"title", "Hiring"}, {"bullets", QJsonArray{"Two engineers"}}}}},
        {"todos",
            QJsonArray{QJsonObject{{"text", "Send the notes to everyone"}, {"note", "Anna"}, {"done", false}},
                QJsonObject{{"text", "Open two engineering roles"}, {"done", false}}}},
        {"quotes", QJsonArray{QJsonObject{{"text", "The budget for the third quarter is approved."}, {"t", "00:03"}}}},
        {"keywords", QJsonArray{"budget", "hiring"}}, {"article", ""}};
}
} // namespace

const QByteArray &spokenRecording()
{
    // Function-local static: the file is read once, on the first call, and every later call
    // returns the same bytes.
    static const QByteArray bytes = mediaFile("spoken.m4a");
    return bytes;
}

QJsonArray spokenSegments()
{
    // A missing file or one that is not a JSON array gives an empty list here.
    return QJsonDocument::fromJson(mediaFile("spoken.json")).array();
}

void seedSpokenSessions(FakeService &svc, const QString &eventId)
{
    // With no recording on disk neither session is seeded, so the event simply has fewer sessions.
    if (spokenRecording().isEmpty())
        return;
    const QJsonArray segments = spokenSegments();
    // The duration is the endSec of the last segment, which assumes segments in time order; no
    // segments gives 0.
    const int duration = segments.isEmpty() ? 0 : segments.last().toObject().value(QLatin1String("endSec")).toInt();
    const QJsonObject spoken = svc.addSession(eventId,
        {{"title", "Weekly sync (recorded)"}, {"status", "DONE"}, {"source", "LIVE"}, {"durationSec", duration},
            {"progress", 100}, {"speaker", "Anna"}, {"language", "en"}, {"style", "exec"},
            {"createdAt", nowIso(-600)}});
    svc.setSessionDetail(
        spoken.value(QLatin1String("id")).toString(), segments, spokenSummary(), QStringLiteral("/media/spoken.m4a"));

    // A long transcript: 2,000 lines over about 5.5 hours.
    QJsonArray many;
    // Segment i covers i*10 to i*10+10 seconds, so i = 1999 spans 19990 to 20000 and the whole
    // list ends at 20000 s, matching durationSec below.
    for (int i = 0; i < 2000; ++i) {
        many.append(QJsonObject{{"idx", i}, {"startSec", i * 10}, {"endSec", i * 10 + 10},
            {"text",
                QStringLiteral("Line %1 of the long planning day: what was said in these ten seconds.").arg(i + 1)}});
    }
    const QJsonObject marathon = svc.addSession(eventId,
        {{"title", "Planning day (long)"}, {"status", "DONE"}, {"source", "UPLOAD"}, {"durationSec", 20000},
            {"progress", 100}, {"language", "en"}, {"style", "detailed"}, {"createdAt", nowIso(-7200)}});
    // Reuses the first session's summary and recording path with the long transcript.
    svc.setSessionDetail(
        marathon.value(QLatin1String("id")).toString(), many, spokenSummary(), QStringLiteral("/media/spoken.m4a"));
}

} // namespace quillory::fake
