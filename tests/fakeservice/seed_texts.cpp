// Transcripts and summaries of the demo account's finished sessions.
#include "seed_texts.h"

#include <QJsonArray>

namespace quillory::fake {

namespace {

// Turns (start second, text) pairs into segment records. Each segment ends where the next one
// starts and the last ends at endSec: starts 0 and 14 with endSec 1820 give 0–14 and 14–1820.
// Starts must rise for every end to follow its start; an empty list gives an empty array.
QJsonArray segments(const QList<QPair<int, QString>> &lines, int endSec)
{
    QJsonArray out;
    for (int i = 0; i < lines.size(); ++i) {
        // The last line has no successor, so endSec closes it and the final segment stretches to
        // the session's full length.
        const int end = i + 1 < lines.size() ? lines[i + 1].first : endSec;
        // idx is the position in the list, counted from 0.
        out.append(QJsonObject{{"idx", i}, {"startSec", lines[i].first}, {"endSec", end}, {"text", lines[i].second}});
    }
    return out;
}

// Turns a string list into a JSON array of strings for the summary's list fields.
QJsonArray texts(const QStringList &list)
{
    return QJsonArray::fromStringList(list);
}

// One summary section: t is an "mm:ss" label matching the start of a segment, so "01:44" points at
// the line that starts at 104 s.
QJsonObject section(const QString &t, const QString &title, const QStringList &bullets)
{
    return QJsonObject{{"t", t}, {"title", title}, {"bullets", texts(bullets)}};
}

// A to-do item; note is written even when empty, so every to-do carries text, note and done.
QJsonObject todo(const QString &text, const QString &note, bool done)
{
    return QJsonObject{{"text", text}, {"note", note}, {"done", done}};
}

// A quotation with the "mm:ss" label of the line it comes from, e.g. "00:27" for the line starting
// at 27 s.
QJsonObject quote(const QString &text, const QString &t)
{
    return QJsonObject{{"text", text}, {"t", t}};
}

} // namespace

// Twelve lines starting between 0 and 251 s, the last stretched to 1820 s, the same as the
// durationSec of the partial session that uses this text.
SeedText productMeeting()
{
    SeedText s;
    // Start seconds must rise, since each segment ends at the next line's start.
    s.segments = segments(
        {
            {0, QStringLiteral("สวัสดีครับทุกคน ขอเริ่มประชุมทีมผลิตภัณฑ์ประจำสัปดาห์เลยนะครับ วันนี้มีสามเรื่องหลัก")},
            {14, QStringLiteral("เรื่องแรกคือผลการทดสอบกับผู้ใช้ของฟีเจอร์สรุปการประชุม คุณพิมพ์ช่วยเล่าให้ฟังหน่อยครับ")},
            {27, QStringLiteral("ได้ค่ะ เราสัมภาษณ์ผู้ใช้ไปสิบสองคน ส่วนใหญ่ชอบสรุปแบบย่อ แต่อยากให้แยกสิ่งที่ต้องทำให้ชัดกว่านี้")},
            {58,
                QStringLiteral(
                    "Three of them also asked for English summaries of Thai meetings, mainly for regional managers.")},
            {81, QStringLiteral("น่าสนใจครับ งั้นเราควรใส่ตัวเลือกภาษาของสรุปไว้ในแผนไตรมาสหน้า")},
            {104, QStringLiteral("เรื่องที่สองคือการอัปโหลดไฟล์เสียงขนาดใหญ่ ตอนนี้ไฟล์เกินหนึ่งกิกะไบต์ยังล้มเหลวบ่อย")},
            {131,
                QStringLiteral("We switched the client to resumable uploads last sprint, so failures should drop a lot "
                               "this week.")},
            {159, QStringLiteral("ดีมากครับ คุณแดเนียลช่วยติดตามตัวเลขอัตราความสำเร็จแล้วรายงานในวันศุกร์ได้ไหมครับ")},
            {176, QStringLiteral("Sure, I'll put a dashboard together and share it in the channel by Friday.")},
            {198, QStringLiteral("เรื่องสุดท้ายคือกำหนดปล่อยเวอร์ชันทดลอง เราตกลงกันว่าจะปล่อยวันที่ยี่สิบเดือนนี้")},
            {226, QStringLiteral("ก่อนปล่อยต้องตรวจคำแปลภาษาไทยทุกหน้าจออีกรอบ และเตรียมคู่มือสั้นๆ ให้ลูกค้า")},
            {251, QStringLiteral("โอเคครับ ถ้าไม่มีอะไรเพิ่มเติม ขอบคุณทุกคนมากครับ เจอกันสัปดาห์หน้า")},
        },
        1820);
    s.summary = QJsonObject{
        {"tldr", QStringLiteral("ทีมทบทวนผลทดสอบกับผู้ใช้ ปัญหาการอัปโหลดไฟล์ใหญ่ และยืนยันกำหนดปล่อยเวอร์ชันทดลองวันที่ 20")},
        {"points",
            texts({QStringLiteral("ผู้ใช้ 12 คนชอบสรุปแบบย่อ แต่อยากเห็นสิ่งที่ต้องทำชัดขึ้น"),
                QStringLiteral("Regional managers want English summaries of Thai meetings"),
                QStringLiteral("การอัปโหลดแบบต่อได้น่าจะลดความล้มเหลวของไฟล์ใหญ่"),
                QStringLiteral("ปล่อยเวอร์ชันทดลองวันที่ 20 ของเดือนนี้")})},
        {"sections",
            QJsonArray{section(QStringLiteral("00:14"), QStringLiteral("ผลการทดสอบกับผู้ใช้"),
                           {QStringLiteral("สัมภาษณ์ผู้ใช้ 12 คน"), QStringLiteral("อยากให้แยกสิ่งที่ต้องทำให้ชัด"),
                               QStringLiteral("3 คนขอสรุปภาษาอังกฤษ")}),
                section(QStringLiteral("01:44"), QStringLiteral("การอัปโหลดไฟล์ขนาดใหญ่"),
                    {QStringLiteral("ไฟล์เกิน 1 GB ยังล้มเหลวบ่อย"),
                        QStringLiteral("Resumable uploads shipped last sprint")}),
                section(QStringLiteral("03:18"), QStringLiteral("กำหนดปล่อยเวอร์ชันทดลอง"),
                    {QStringLiteral("ปล่อยวันที่ 20"), QStringLiteral("ตรวจคำแปลภาษาไทยทุกหน้าจอ"),
                        QStringLiteral("เตรียมคู่มือสั้นสำหรับลูกค้า")})}},
        {"todos",
            QJsonArray{todo(QStringLiteral("เพิ่มตัวเลือกภาษาของสรุปในแผนไตรมาสหน้า"), QStringLiteral("คุณพิมพ์"), false),
                todo(QStringLiteral("Build an upload success-rate dashboard"), QStringLiteral("Daniel, by Friday"),
                    false),
                todo(QStringLiteral("ตรวจคำแปลภาษาไทยทุกหน้าจอก่อนปล่อย"), QString(), false),
                todo(QStringLiteral("เตรียมคู่มือเริ่มต้นใช้งานสำหรับลูกค้า"), QString(), true)}},
        {"quotes",
            QJsonArray{quote(QStringLiteral("ส่วนใหญ่ชอบสรุปแบบย่อ แต่อยากให้แยกสิ่งที่ต้องทำให้ชัดกว่านี้"), QStringLiteral("00:27")),
                quote(QStringLiteral("We switched the client to resumable uploads last sprint."),
                    QStringLiteral("02:11"))}},
        {"keywords",
            texts({QStringLiteral("ทดสอบกับผู้ใช้"), QStringLiteral("resumable upload"), QStringLiteral("เวอร์ชันทดลอง"),
                QStringLiteral("คำแปล")})},
        {"article",
            QStringLiteral("การประชุมทีมผลิตภัณฑ์สัปดาห์นี้เริ่มด้วยผลการทดสอบกับผู้ใช้ 12 คน ซึ่งส่วนใหญ่พอใจกับสรุปแบบย่อ "
                           "แต่ต้องการให้แยกสิ่งที่ต้องทำออกมาให้ชัดเจน ทีมยังพบว่าผู้จัดการระดับภูมิภาคต้องการสรุปภาษาอังกฤษ "
                           "จากนั้นทีมทบทวนปัญหาการอัปโหลดไฟล์ขนาดใหญ่ และตกลงกำหนดปล่อยเวอร์ชันทดลองในวันที่ 20")}};
    // Each call builds a fresh copy, so a caller may change its own without affecting others.
    return s;
}

// Six lines starting between 0 and 131 s, the last running to 2710 s, the same as the durationSec
// of the expired session seeded with it.
SeedText revenueReview()
{
    SeedText s;
    s.segments = segments(
        {
            {0, QStringLiteral("Good morning everyone, and welcome to the fourth-quarter business review.")},
            {19,
                QStringLiteral(
                    "Revenue came in at 48 million baht, eleven percent above plan, driven by the enterprise tier.")},
            {47,
                QStringLiteral(
                    "Churn stayed flat at two point one percent, but we lost two mid-size accounts in the north.")},
            {75, QStringLiteral("ขอเสริมนิดนึงนะคะ ลูกค้าสองรายนั้นย้ายไปใช้ระบบภายในของบริษัทแม่ ไม่ได้เกี่ยวกับคุณภาพบริการ")},
            {102,
                QStringLiteral("Thanks. For next quarter the focus is expansion in Vietnam and a partner programme.")},
            {131,
                QStringLiteral(
                    "We'll need a budget proposal for the partner programme before the January board meeting.")},
        },
        2710);
    // Same keys as the product summary; its sections at 00:19 and 01:42 match the lines at 19 and
    // 102 s, and the article is an empty QString.
    s.summary = QJsonObject{
        {"tldr",
            QStringLiteral("Q4 revenue beat plan by 11%; next quarter focuses on Vietnam and a partner programme.")},
        {"points",
            texts({QStringLiteral("Revenue 48 M THB, +11% vs plan"), QStringLiteral("Churn flat at 2.1%"),
                QStringLiteral("ลูกค้าสองรายที่เสียไปย้ายไปใช้ระบบของบริษัทแม่")})},
        {"sections",
            QJsonArray{
                section(QStringLiteral("00:19"), QStringLiteral("Results"),
                    {QStringLiteral("Enterprise tier drove growth"), QStringLiteral("Two mid-size accounts lost")}),
                section(QStringLiteral("01:42"), QStringLiteral("Next quarter"),
                    {QStringLiteral("Expansion in Vietnam"), QStringLiteral("Partner programme")})}},
        {"todos",
            QJsonArray{todo(QStringLiteral("Draft the partner programme budget proposal"),
                QStringLiteral("Before the January board meeting"), false)}},
        {"quotes",
            QJsonArray{quote(QStringLiteral("Revenue came in at 48 million baht, eleven percent above plan."),
                QStringLiteral("00:19"))}},
        {"keywords",
            texts({QStringLiteral("revenue"), QStringLiteral("churn"), QStringLiteral("Vietnam"),
                QStringLiteral("partner programme")})},
        {"article", QString()}};
    return s;
}

// A two-line note whose second line runs from 21 to 48 s.
SeedText ideaNote()
{
    SeedText s;
    s.segments = segments(
        {
            {0, QStringLiteral("ไอเดียสำหรับแอป: ให้สรุปการประชุมส่งเข้าปฏิทินของผู้เข้าร่วมอัตโนมัติ")},
            {21, QStringLiteral("แล้วก็อาจจะมีโหมดฟังซ้ำเฉพาะช่วงที่มีการตัดสินใจ จะประหยัดเวลามาก")},
        },
        48);
    s.summary = QJsonObject{{"tldr", QStringLiteral("สองไอเดีย: ส่งสรุปเข้าปฏิทิน และโหมดฟังซ้ำเฉพาะช่วงตัดสินใจ")},
        {"points", texts({QStringLiteral("ส่งสรุปเข้าปฏิทินอัตโนมัติ"), QStringLiteral("ฟังซ้ำเฉพาะช่วงตัดสินใจ")})},
        {"sections", QJsonArray{}}, {"todos", QJsonArray{}}, {"quotes", QJsonArray{}},
        {"keywords", texts({QStringLiteral("ปฏิทิน"), QStringLiteral("ไอเดีย")})}, {"article", QString()}};
    return s;
}

} // namespace quillory::fake
