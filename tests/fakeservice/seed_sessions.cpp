// Sessions of the demo account in the states the session page tells apart:
// a recording running on another device, failures by reason, a partial
// result and a finished session whose audio has expired.
#include "fake_service.h"
#include "seed_texts.h"

#include <QDateTime>

namespace quillory::fake {

void seedSessionStates(FakeService &svc)
{
    // A single timestamp a day back serves as the event date, its creation time and every
    // session's creation time.
    const QString created = QDateTime::currentDateTimeUtc().addDays(-1).toString(Qt::ISODateWithMs);
    const QJsonObject event = svc.addEvent({{"name", QStringLiteral("เวิร์กช็อปวางแผนไตรมาส")}, {"kind", "EVENT"},
        {"date", created}, {"venue", QStringLiteral("ห้องประชุมใหญ่")}, {"tag", "planning"}, {"createdAt", created}});
    const QString id = event.value(QLatin1String("id")).toString();
    // Fills in what all sessions here share. language and createdAt are inserted over anything the
    // caller passed, while style falls back to "exec" only when absent, so the expired session
    // keeps "detailed". Returns the new session's id.
    auto add = [&](const QJsonObject &fields) {
        QJsonObject f = fields;
        f.insert(QStringLiteral("language"), QStringLiteral("th"));
        f.insert(QStringLiteral("createdAt"), created);
        if (!f.contains(QLatin1String("style")))
            f.insert(QStringLiteral("style"), QStringLiteral("exec"));
        return svc.addSession(id, f).value(QLatin1String("id")).toString();
    };
    const QString elsewhere = add({{"title", QStringLiteral("บันทึกจากโทรศัพท์ของพิมพ์ชนก")}, {"status", "RECORDING"},
        {"source", "LIVE"}, {"speaker", QStringLiteral("พิมพ์ชนก รัตนากร")}});
    // Marked to grow on read, so this RECORDING session keeps changing each time the page fetches
    // it.
    svc.setGrowOnRead(elsewhere, true);
    add({{"title", QStringLiteral("ช่วงระดมความคิด")}, {"status", "QUEUED"}, {"source", "UPLOAD"}, {"durationSec", 1260},
        {"progress", 0}});
    // This failure and the next differ only in their error code, one per failure reason the page
    // tells apart.
    add({{"title", QStringLiteral("Vendor call")}, {"status", "FAILED"}, {"source", "UPLOAD"}, {"durationSec", 610},
        {"error", "stt_unavailable"}});
    add({{"title", QStringLiteral("ไฟล์เสียงเสีย")}, {"status", "FAILED"}, {"source", "UPLOAD"}, {"durationSec", 12},
        {"error", "decode_failed"}});
    // DONE at progress 100 but still carrying an error code: a finished session with a partial
    // result, given a full transcript and summary below.
    const QString partial = add({{"title", QStringLiteral("สรุปงบประมาณ (บางส่วน)")}, {"status", "DONE"},
        {"source", "LIVE"}, {"durationSec", 1820}, {"progress", 100}, {"error", "partial_3"}});
    const SeedText product = productMeeting();
    svc.setSessionDetail(
        partial, product.segments, product.summary, QStringLiteral("/media/audio/") + partial + ".wav");
    const QString expired = add({{"title", QStringLiteral("Kick-off from last year")}, {"status", "DONE"},
        {"source", "UPLOAD"}, {"durationSec", 2710}, {"progress", 100}, {"style", "detailed"}});
    const SeedText revenue = revenueReview();
    // A null audio URL plus an expiry two days back gives a finished session whose transcript and
    // summary remain but whose audio is gone.
    svc.setSessionDetail(expired, revenue.segments, revenue.summary, QJsonValue());
    svc.setAudioExpiredAt(expired, QDateTime::currentDateTimeUtc().addDays(-2).toString(Qt::ISODateWithMs));
}

} // namespace quillory::fake
