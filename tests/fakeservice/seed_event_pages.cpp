// Demo events that show the event page's other variants: a single meeting
// that the service is still working on, and an ended event.
#include "fake_service.h"
#include "seed_texts.h"

#include <QDateTime>

namespace quillory::fake {

namespace {
QString daysFromNow(int days, int hourUtc)
{
    // Only the day is shifted here; the time of day is replaced next, so the result does not
    // depend on when in the day the seed runs.
    QDateTime t = QDateTime::currentDateTimeUtc().addDays(days);
    t.setTime(QTime(hourUtc, 0));
    return t.toString(Qt::ISODateWithMs);
}
// Reads the "id" the service gave a returned record; a record without one yields an empty string.
QString idOf(const QJsonObject &o)
{
    return o.value(QLatin1String("id")).toString();
}
} // namespace

void seedEventPages(FakeService &svc)
{
    // The meeting's date is a day back and it was created a day before that, so its page shows a
    // recent past meeting.
    const QJsonObject review = svc.addEvent({{"name", QStringLiteral("ประชุมทบทวนงานกับลูกค้า")}, {"kind", "MEETING"},
        {"date", daysFromNow(-1, 3)}, {"venue", "Google Meet"}, {"tag", "client"}, {"createdAt", daysFromNow(-2, 3)}});
    // Its only session is QUEUED at progress 0, so the event page shows work still under way.
    const QJsonObject working = svc.addSession(idOf(review),
        {{"title", QStringLiteral("ประชุมทบทวนงานกับลูกค้า")}, {"status", "QUEUED"}, {"source", "UPLOAD"},
            {"durationSec", 1260}, {"progress", 0}, {"language", "th"}, {"style", "exec"},
            {"createdAt", daysFromNow(-1, 4)}});
    // Moves on as the page polls it, about every 12 s.
    svc.advanceAfterReads(idOf(working), 2);

    // An endedAt a day after the date is what marks this event as ended.
    const QJsonObject seminar = svc.addEvent({{"name", QStringLiteral("สัมมนาเปิดตัวผลิตภัณฑ์ 2569")}, {"kind", "EVENT"},
        {"date", daysFromNow(-30, 2)}, {"venue", QStringLiteral("ไบเทค บางนา")}, {"tag", "launch"},
        {"createdAt", daysFromNow(-40, 2)}, {"endedAt", daysFromNow(-29, 9)}});
    const QJsonObject keynote = svc.addSession(idOf(seminar),
        {{"title", QStringLiteral("Keynote: what's new")}, {"status", "DONE"}, {"source", "LIVE"},
            {"durationSec", 1980}, {"progress", 100}, {"speaker", QStringLiteral("Daniel Carter")}, {"language", "en"},
            {"style", "exec"}, {"createdAt", daysFromNow(-30, 3)}});
    const SeedText text = productMeeting();
    // The audio path is built from the keynote's own id, so each seeded session gets its own media
    // URL.
    svc.setSessionDetail(idOf(keynote), text.segments, text.summary,
        QStringLiteral("/media/audio/") + idOf(keynote) + QStringLiteral(".wav"));
}

} // namespace quillory::fake
