// Demo account of the local stand-in service: an organisation owner with a few
// weeks of believable meetings, tasks, documents and team members.
#include "fake_service.h"
#include "seed_texts.h"

#include <QDateTime>

namespace quillory::fake {

namespace {

// An instant `days` from today at the given UTC hour (03:00 UTC is 10:00 in Bangkok).
QString day(int days, int hourUtc = 3, int minute = 0)
{
    // Every call with the same days gives the same time of day, whatever the current time.
    // Negative days lie in the past.
    QDateTime t = QDateTime::currentDateTimeUtc().addDays(days);
    t.setTime(QTime(hourUtc, minute));
    return t.toString(Qt::ISODateWithMs);
}

// Shorthand for a record's "id" string.
QString id(const QJsonObject &o)
{
    return o.value(QLatin1String("id")).toString();
}

// Builds an uploaded document record with sharing off. An empty event gives a null eventId and
// empty event name and kind, and createdAt is ageDays back at 04:00 UTC.
QJsonObject doc(const QString &name, const QString &mime, qint64 size, const QJsonObject &event, const QString &creator,
    const QString &creatorId, int ageDays)
{
    return QJsonObject{{"name", name}, {"mime", mime}, {"size", size}, {"createdAt", day(-ageDays, 4)},
        {"source", "upload"}, {"sourceUrl", QJsonValue::Null}, {"viewOnly", false}, {"view", QJsonValue::Null},
        {"eventId", event.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(id(event))},
        {"event", event.value(QLatin1String("name")).toString()},
        {"eventKind", event.value(QLatin1String("kind")).toString()}, {"shared", false}, {"sharedBy", QString()},
        {"creator", creator}, {"creatorId", creatorId}, {"sharedVia", QJsonValue::Null}, {"canShare", true}};
}

// Builds a task record whose done flag is derived from status, so it agrees with effectiveStatus.
// Empty assignee values become null, and createdAt is ageDays back at 05:00 UTC.
QJsonObject task(const QString &text, const QString &status, const QJsonValue &dueAt, const QJsonObject &event,
    const QString &source, const QString &assigneeId, const QString &assignee, const QString &creator,
    const QString &creatorId, int ageDays)
{
    return QJsonObject{{"text", text}, {"note", QString()}, {"status", status},
        {"done", status == QLatin1String("DONE")}, {"dueAt", dueAt},
        {"assigneeId", assigneeId.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(assigneeId)},
        {"assignee", assignee.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(assignee)}, {"creator", creator},
        {"creatorId", creatorId}, {"createdAt", day(-ageDays, 5)}, {"source", source}, {"session", QJsonValue::Null},
        {"event", event.value(QLatin1String("name"))}, {"eventId", id(event)},
        {"eventKind", event.value(QLatin1String("kind"))}};
}

// Gives a session its transcript segments, its summary and an audio path built from the session
// id.
void finished(FakeService &svc, const QJsonObject &session, const SeedText &text)
{
    svc.setSessionDetail(id(session), text.segments, text.summary,
        QStringLiteral("/media/audio/") + id(session) + QStringLiteral(".wav"));
}

} // namespace

// Seeds the full demo data set and returns the owner's user id.
QString seedDemo(FakeService &svc, const QString &password)
{
    const QJsonObject org{{"id", "org_demo"}, {"name", QStringLiteral("บริษัท ควิลลอรี่ เดโม จำกัด")}, {"role", "OWNER"}};
    const QString me = svc.addUser(
        QStringLiteral("demo@quillory.local"), password, QStringLiteral("สมชาย ใจดี"), QStringLiteral("OWNER"), org);
    // The owner's display name, reused as creator and assignee on seeded records.
    const QString meName = QStringLiteral("สมชาย ใจดี");
    svc.setDesktopUser(me);
    // Team accounts without a password: they appear in lists but cannot sign in.
    const QJsonObject memberOrg{{"id", "org_demo"}, {"name", org.value(QLatin1String("name"))}, {"role", "MEMBER"}};
    // An empty password is passed for each member, unlike the owner.
    const QString pim = svc.addUser(QStringLiteral("pim@quillory.local"), QString(), QStringLiteral("พิมพ์ชนก รัตนากร"),
        QStringLiteral("MEMBER"), memberOrg);
    const QString daniel = svc.addUser(QStringLiteral("daniel.carter@quillory.local"), QString(),
        QStringLiteral("Daniel Carter"), QStringLiteral("MEMBER"), memberOrg);
    svc.addUser(QStringLiteral("malee.s@quillory.local"), QString(), QStringLiteral("มาลี สุขสวัสดิ์"),
        QStringLiteral("MEMBER"), memberOrg);
    const QString anan = svc.addUser(QStringLiteral("anan.srisuk@quillory.local"), QString(),
        QStringLiteral("อนันต์ ศรีสุข"), QStringLiteral("MEMBER"), memberOrg);
    // Marked pending, so teamOf leaves this member out of the assignable list.
    svc.setUserField(anan, QStringLiteral("pending"), true);

    // Events: today, past, upcoming, without a date, and one shared for viewing only.
    const QJsonObject weekly = svc.addEvent({{"name", QStringLiteral("ประชุมทีมผลิตภัณฑ์ประจำสัปดาห์")}, {"kind", "MEETING"},
        {"date", day(0)}, {"venue", QStringLiteral("ห้องประชุม 3A")}, {"tag", "product"}, {"createdAt", day(-3)}});
    const QJsonObject qbr = svc.addEvent(
        {{"name", QStringLiteral("Quarterly Business Review Q4")}, {"kind", "EVENT"}, {"date", day(-5, 2)},
            {"venue", QStringLiteral("Bangkok HQ, 12th floor")}, {"tag", "finance"}, {"createdAt", day(-12)}});
    const QJsonObject interview = svc.addEvent({{"name", QStringLiteral("สัมภาษณ์ผู้สมัครตำแหน่ง UX Designer")},
        {"kind", "INTERVIEW"}, {"date", day(2, 7)}, {"venue", "Zoom"}, {"tag", "hiring"}, {"createdAt", day(-1)}});
    const QJsonObject course = svc.addEvent(
        {{"name", QStringLiteral("คอร์สอบรม Data Analytics รุ่นที่ 3")}, {"kind", "STUDY"}, {"date", day(9, 2)},
            {"venue", QStringLiteral("ศูนย์ฝึกอบรม สีลม")}, {"tag", "training"}, {"createdAt", day(-6)}});
    // No date, so this event carries a null date.
    const QJsonObject ideas = svc.addEvent({{"name", QStringLiteral("บันทึกไอเดียส่วนตัว")}, {"kind", "PERSONAL"},
        {"date", QJsonValue::Null}, {"tag", "ideas"}, {"createdAt", day(-20)}});
    // An event the owner can only view, already ended, and marked as shared by another member.
    const QJsonObject sprint = svc.addEvent(
        {{"name", QStringLiteral("Design sprint with Acme Corp")}, {"kind", "CONVERSATION"}, {"date", day(-18, 2)},
            {"venue", QStringLiteral("Acme office, Sathorn")}, {"tag", "client"}, {"createdAt", day(-25)},
            {"endedAt", day(-17)}, {"access", "viewer"}, {"sharedBy", QStringLiteral("Daniel Carter")}});

    // Sessions in every state.
    const QJsonObject weeklyRec = svc.addSession(id(weekly),
        {{"title", QStringLiteral("อัปเดตงานและแผนปล่อยเวอร์ชันทดลอง")}, {"status", "DONE"}, {"source", "LIVE"},
            {"durationSec", 1820}, {"progress", 100}, {"speaker", meName}, {"language", "th"}, {"style", "exec"},
            {"createdAt", day(0, 3, 40)}});
    finished(svc, weeklyRec, productMeeting());
    seedSpokenSessions(svc, id(weekly));
    const QJsonObject opening = svc.addSession(id(qbr),
        {{"title", QStringLiteral("Opening & revenue")}, {"status", "DONE"}, {"source", "UPLOAD"},
            {"durationSec", 2710}, {"progress", 100}, {"speaker", QStringLiteral("Daniel Carter")}, {"language", "en"},
            {"style", "detailed"}, {"createdAt", day(-5, 3)}});
    finished(svc, opening, revenueReview());
    // A session still transcribing at 45%, with no transcript attached.
    svc.addSession(id(qbr),
        {{"title", QStringLiteral("Regional updates")}, {"status", "TRANSCRIBING"}, {"source", "UPLOAD"},
            {"durationSec", 3300}, {"progress", 45}, {"language", "auto"}, {"style", "exec"},
            {"createdAt", day(-5, 4)}});
    // A failed live session with a no_speech error; a session_failed notification below points at
    // it.
    svc.addSession(id(qbr),
        {{"title", QStringLiteral("ช่วงถาม-ตอบ")}, {"status", "FAILED"}, {"source", "LIVE"}, {"durationSec", 35},
            {"error", "no_speech"}, {"language", "th"}, {"style", "exec"}, {"createdAt", day(-5, 5)}});
    // A new session with no duration or progress.
    svc.addSession(id(course),
        {{"title", QStringLiteral("บทที่ 1: พื้นฐาน SQL")}, {"status", "NEW"}, {"source", "LIVE"}, {"language", "th"},
            {"style", "article"}, {"createdAt", day(-2)}});
    const QJsonObject note = svc.addSession(id(ideas),
        {{"title", QStringLiteral("ไอเดียฟีเจอร์ใหม่")}, {"status", "DONE"}, {"source", "LIVE"}, {"durationSec", 48},
            {"progress", 100}, {"language", "th"}, {"style", "exec"}, {"createdAt", day(-20)}});
    finished(svc, note, ideaNote());
    const QJsonObject acme = svc.addSession(id(sprint),
        {{"title", QStringLiteral("Kick-off workshop")}, {"status", "DONE"}, {"source", "LIVE"}, {"durationSec", 2710},
            {"progress", 100}, {"language", "en"}, {"style", "exec"}, {"createdAt", day(-18)}});
    // The revenueReview transcript is reused here for a second session.
    finished(svc, acme, revenueReview());

    // Tasks with due dates and statuses.
    const QString pimName = QStringLiteral("พิมพ์ชนก รัตนากร"), danName = QStringLiteral("Daniel Carter");
    // Copied into the first task's session field to tie that task to the weekly recording.
    const QJsonValue weeklyTitle = weeklyRec.value(QLatin1String("title"));
    QJsonObject fromSession = task(QStringLiteral("เพิ่มตัวเลือกภาษาของสรุปในแผนไตรมาสหน้า"), "TODO", day(6, 10), weekly,
        "session", pim, pimName, meName, me, 0);
    fromSession.insert(QStringLiteral("session"), weeklyTitle);
    svc.addTask(fromSession);
    svc.addTask(task(QStringLiteral("Build an upload success-rate dashboard"), "IN_PROGRESS", day(3, 10), weekly,
        "session", daniel, danName, meName, me, 0));
    // Due today and assigned to the owner, and it is the one task with a note.
    QJsonObject dueToday
        = task(QStringLiteral("โทรยืนยันกำหนดส่งกับลูกค้า"), "TODO", day(0, 10), weekly, "manual", me, meName, meName, me, 1);
    dueToday.insert(QStringLiteral("note"), QStringLiteral("ก่อนบ่ายสาม ขอเอกสารสัญญาฉบับล่าสุดด้วย"));
    svc.addTask(dueToday);
    svc.addTask(task(QStringLiteral("ตรวจคำแปลภาษาไทยทุกหน้าจอก่อนปล่อย"), "TODO", day(1, 10), weekly, "manual", me, meName,
        meName, me, 0));
    svc.addTask(task(QStringLiteral("เตรียมคู่มือเริ่มต้นใช้งานสำหรับลูกค้า"), "DONE", day(-1, 10), weekly, "manual", pim, pimName,
        meName, me, 2));
    // Created by another member and assigned to the owner, so the "mine" filter finds it through
    // the assignee. Its due date is two days past.
    svc.addTask(task(QStringLiteral("Draft the partner programme budget proposal"), "TODO", day(-2, 10), qbr, "event",
        me, meName, danName, daniel, 5));
    svc.addTask(task(
        QStringLiteral("ส่งสไลด์ QBR ให้ฝ่ายบริหาร"), "DONE", day(-4, 10), qbr, "manual", daniel, danName, meName, me, 5));
    svc.addTask(task(QStringLiteral("เตรียมคำถามสัมภาษณ์และแบบประเมิน"), "TODO", day(1, 2), interview, "manual", me, meName,
        meName, me, 1));
    // Cancelled, with no due date or assignee. It counts as closed in the catalog.
    svc.addTask(task(QStringLiteral("จองห้องอบรมสำรอง"), "CANCELLED", QJsonValue::Null, course, "manual", QString(),
        QString(), meName, me, 6));
    svc.addTask(task(QStringLiteral("ติดตั้งโปรแกรมฐานข้อมูลก่อนเรียน"), "TODO", day(8, 10), course, "manual", QString(),
        QString(), meName, me, 6));

    // Documents, attached to events, standalone, and shared by others.
    svc.addDoc(doc(QStringLiteral("QBR-Q4-slides.pdf"), "application/pdf", 2483120, qbr, danName, daniel, 5));
    svc.addDoc(doc(QStringLiteral("ข้อกำหนดโครงการ v2.docx"),
        "application/vnd.openxmlformats-officedocument.wordprocessingml.document", 184320, weekly, meName, me, 2));
    svc.addDoc(doc(QStringLiteral("roadmap-2027.png"), "image/png", 412004, weekly, pimName, pim, 1));
    svc.addDoc(doc(QStringLiteral("แบบฟอร์มประเมินผู้สมัคร.pdf"), "application/pdf", 96210, interview, meName, me, 1));
    // A standalone document with no event, viewable only through the info and per-page paths,
    // where {n} is left in the page template.
    QJsonObject policy = doc(QStringLiteral("นโยบายการลาพักร้อน 2570.pdf"), "application/pdf", 320144, {}, meName, me, 9);
    policy.insert(QStringLiteral("id"), QStringLiteral("dc_policy"));
    policy.insert(QStringLiteral("viewOnly"), true);
    policy.insert(QStringLiteral("url"), QJsonValue::Null);
    policy.insert(QStringLiteral("view"),
        QJsonObject{{"info", "/media/docs/dc_policy/info"}, {"page", "/media/docs/dc_policy/page/{n}"}});
    svc.addDoc(policy);
    // Shared with the owner by another member, with sharing onward turned off.
    QJsonObject brief = doc(QStringLiteral("Acme brief.pdf"), "application/pdf", 770112, sprint, danName, daniel, 18);
    brief.insert(QStringLiteral("shared"), true);
    brief.insert(QStringLiteral("sharedBy"), danName);
    brief.insert(QStringLiteral("sharedVia"), QStringLiteral("file"));
    brief.insert(QStringLiteral("canShare"), false);
    svc.addDoc(brief);
    svc.addDoc(doc(QStringLiteral("Q4-budget.xlsx"), "application/octet-stream", 58211, qbr, meName, me, 4));
    svc.addDoc(doc(QStringLiteral("kickoff-recap.m4a"), "audio/mp4", 3145728, weekly, meName, me, 3));
    svc.addDoc(doc(QStringLiteral("notes.txt"), "text/plain", 2210, {}, meName, me, 2));
    // A document whose source is a URL rather than an upload.
    QJsonObject linked = doc(QStringLiteral("partner-guide.pdf"), "application/pdf", 1310720, qbr, meName, me, 6);
    linked.insert(QStringLiteral("source"), QStringLiteral("url"));
    linked.insert(QStringLiteral("sourceUrl"), QStringLiteral("https://example.org/partner-guide.pdf"));
    svc.addDoc(linked);
    // An archive long enough for the files tab to page through.
    for (int i = 1; i <= 120; ++i) {
        // Names are zero-padded to three digits, from archive-001 to archive-120. Sizes grow from
        // 21504 to 143360 bytes, and ages run from 31 to 150 days.
        svc.addDoc(doc(QStringLiteral("archive-%1.pdf").arg(i, 3, 10, QLatin1Char('0')), "application/pdf",
            20480 + i * 1024, {}, meName, me, 30 + i));
    }

    // Notifications of each type, the newest unread.
    svc.addNotification({{"type", "file_added"}, {"read", false}, {"createdAt", day(0, 2)},
        {"data",
            QJsonObject{{"byName", pimName}, {"docName", "roadmap-2027.png"}, {"eventName", weekly.value("name")},
                {"eventId", id(weekly)}, {"eventKind", "MEETING"}}}});
    svc.addNotification({{"type", "session_failed"}, {"read", false}, {"createdAt", day(-5, 6)},
        {"data",
            QJsonObject{{"title", QStringLiteral("ช่วงถาม-ตอบ")}, {"eventName", qbr.value("name")}, {"eventId", id(qbr)},
                {"eventKind", "EVENT"}}}});
    svc.addNotification({{"type", "file_shared"}, {"read", true}, {"createdAt", day(-17, 8)},
        {"data",
            QJsonObject{{"byName", danName}, {"docName", "Acme brief.pdf"}, {"eventId", id(sprint)},
                {"eventKind", "CONVERSATION"}}}});
    svc.addNotification({{"type", "event_shared"}, {"read", true}, {"createdAt", day(-18, 1)},
        {"data",
            QJsonObject{{"byName", danName}, {"eventName", sprint.value("name")}, {"eventId", id(sprint)},
                {"eventKind", "CONVERSATION"}}}});

    // A type this client does not know: worded by its key, routed by its ids.
    svc.addNotification({{"type", "task_assigned"}, {"read", false}, {"createdAt", day(-1, 9)},
        {"data", QJsonObject{{"byName", pimName}, {"eventName", weekly.value("name")}, {"eventId", id(weekly)}}}});

    svc.setStorage({{"used", 3435973837.0}, {"quota", 10737418240.0}, {"sttUsedMinutes", 412}, {"sttMinutes", 1200},
        {"audioRetentionDays", 90}});
    // Further seeding runs after the main records above exist.
    seedSessionStates(svc);
    seedTeamMembers(svc);
    seedPersonalAccount(svc);
    seedEventPages(svc);
    return me;
}

} // namespace quillory::fake
