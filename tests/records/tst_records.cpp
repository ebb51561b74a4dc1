// How each record reads what the service sends: absent, null and
// wrong-typed members fall back as the screens that read them expect.
#include "document_record.h"
#include "event_record.h"
#include "json_numbers.h"
#include "member_record.h"
#include "notification_record.h"
#include "service_text.h"
#include "session_detail_record.h"
#include "session_record.h"
#include "task_record.h"
#include "transcript_segment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>
#include <limits>

using namespace quillory::app;

namespace {
using Reader = std::function<QVariant(const QJsonObject &)>;

// Tests how each record type reads service JSON when members are absent, null, wrong-typed or out
// of range. readers() maps a "record.field" name to a lambda that builds the record with its
// fromJson() and returns one field as a QVariant. opt() turns an unset optional into an invalid
// QVariant, so a row can tell "unset" from "set to empty". fallbacks() fetches one data row, looks
// up its reader and compares against the expected value. Further tests cover the integer reading,
// the bidi control filtering and isolation of service text, and that each record keeps the raw
// object it was given.
QVariant opt(const std::optional<QString> &v)
{
    return v ? QVariant(*v) : QVariant();
}

// "record.field" -> the field of the record built from a JSON object.
const QHash<QString, Reader> &readers()
{
    // Built once on first use. Every lambda parses the whole object again, so each row runs
    // independently of the others.
    static const QHash<QString, Reader> table{
        {"event.id", [](const QJsonObject &o) { return QVariant(EventRecord::fromJson(o).id); }},
        {"event.name", [](const QJsonObject &o) { return QVariant(EventRecord::fromJson(o).name); }},
        {"event.kind", [](const QJsonObject &o) { return QVariant(EventRecord::fromJson(o).kind); }},
        {"event.single", [](const QJsonObject &o) { return QVariant(EventRecord::fromJson(o).single()); }},
        {"event.date", [](const QJsonObject &o) { return opt(EventRecord::fromJson(o).date); }},
        {"event.tag", [](const QJsonObject &o) { return opt(EventRecord::fromJson(o).tag); }},
        {"event.sessionCount", [](const QJsonObject &o) { return QVariant(EventRecord::fromJson(o).sessionCount); }},
        {"event.hasSummary",
            [](const QJsonObject &o) { return QVariant(EventRecord::fromJson(o).summary.has_value()); }},
        {"event.ended", [](const QJsonObject &o) { return QVariant(EventRecord::fromJson(o).ended()); }},
        {"event.viewer", [](const QJsonObject &o) { return QVariant(EventRecord::fromJson(o).viewer); }},
        {"session.id", [](const QJsonObject &o) { return QVariant(SessionRecord::fromJson(o).id); }},
        {"session.title", [](const QJsonObject &o) { return QVariant(SessionRecord::fromJson(o).title); }},
        {"session.status", [](const QJsonObject &o) { return QVariant(int(SessionRecord::fromJson(o).status)); }},
        {"session.busy", [](const QJsonObject &o) { return QVariant(SessionRecord::fromJson(o).busy()); }},
        {"session.live", [](const QJsonObject &o) { return QVariant(SessionRecord::fromJson(o).live()); }},
        {"session.speaker", [](const QJsonObject &o) { return QVariant(SessionRecord::fromJson(o).speaker); }},
        {"session.durationSec", [](const QJsonObject &o) { return QVariant(SessionRecord::fromJson(o).durationSec); }},
        {"session.progress", [](const QJsonObject &o) { return QVariant(SessionRecord::fromJson(o).progress); }},
        {"session.error", [](const QJsonObject &o) { return QVariant(SessionRecord::fromJson(o).error); }},
        {"detail.sessionId", [](const QJsonObject &o) { return QVariant(SessionDetail::fromJson(o).session.id); }},
        {"detail.segments",
            [](const QJsonObject &o) { return QVariant(int(SessionDetail::fromJson(o).segments.size())); }},
        {"detail.hasSummary", [](const QJsonObject &o) { return QVariant(SessionDetail::fromJson(o).hasSummary); }},
        {"detail.audioUrl", [](const QJsonObject &o) { return QVariant(SessionDetail::fromJson(o).audioUrl); }},
        {"detail.audioExpired", [](const QJsonObject &o) { return QVariant(SessionDetail::fromJson(o).audioExpired); }},
        {"detail.viewer", [](const QJsonObject &o) { return QVariant(SessionDetail::fromJson(o).viewer); }},
        {"segment.idx", [](const QJsonObject &o) { return QVariant(Segment::fromJson(o).idx); }},
        {"segment.startSec", [](const QJsonObject &o) { return QVariant(Segment::fromJson(o).startSec); }},
        {"segment.endSec", [](const QJsonObject &o) { return QVariant(Segment::fromJson(o).endSec); }},
        {"segment.text", [](const QJsonObject &o) { return QVariant(Segment::fromJson(o).text); }},
        {"task.status", [](const QJsonObject &o) { return QVariant(TaskRecord::fromJson(o).effectiveStatus()); }},
        {"task.state", [](const QJsonObject &o) { return QVariant(int(TaskRecord::fromJson(o).state())); }},
        {"task.closed", [](const QJsonObject &o) { return QVariant(TaskRecord::fromJson(o).closed()); }},
        {"task.dueAt", [](const QJsonObject &o) { return TaskRecord::fromJson(o).dueAt; }},
        {"task.eventId", [](const QJsonObject &o) { return QVariant(TaskRecord::fromJson(o).eventId); }},
        {"notification.id", [](const QJsonObject &o) { return QVariant(Notification::fromJson(o).id); }},
        {"notification.read", [](const QJsonObject &o) { return QVariant(Notification::fromJson(o).read); }},
        {"notification.data",
            [](const QJsonObject &o) { return QVariant(int(Notification::fromJson(o).data.size())); }},
        {"member.id", [](const QJsonObject &o) { return QVariant(TeamMember::fromJson(o).id); }},
        {"member.name", [](const QJsonObject &o) { return QVariant(TeamMember::fromJson(o).name); }},
        {"member.pending", [](const QJsonObject &o) { return QVariant(TeamMember::fromJson(o).pending()); }},
        {"document.id", [](const QJsonObject &o) { return QVariant(DocumentRecord::fromJson(o).id); }},
        {"document.name", [](const QJsonObject &o) { return QVariant(DocumentRecord::fromJson(o).name); }},
        {"document.kind", [](const QJsonObject &o) { return QVariant(int(docKind(DocumentRecord::fromJson(o)))); }},
        {"document.size", [](const QJsonObject &o) { return QVariant(DocumentRecord::fromJson(o).size); }},
        {"document.url", [](const QJsonObject &o) { return QVariant(DocumentRecord::fromJson(o).url); }},
        {"document.createdAt", [](const QJsonObject &o) { return DocumentRecord::fromJson(o).createdAt; }},
        {"document.fromLink", [](const QJsonObject &o) { return QVariant(DocumentRecord::fromJson(o).fromLink()); }},
        {"document.sourceUrl", [](const QJsonObject &o) { return QVariant(DocumentRecord::fromJson(o).sourceUrl); }},
        {"document.viewOnly", [](const QJsonObject &o) { return QVariant(DocumentRecord::fromJson(o).viewOnly); }},
        {"document.viewInfo",
            [](const QJsonObject &o) {
                const DocumentRecord d = DocumentRecord::fromJson(o);
                // Whether a view was read at all is shown by an invalid variant, as opposed to an
                // empty info text.
                return d.view ? QVariant(d.view->info) : QVariant();
            }},
        {"document.viewPage",
            [](const QJsonObject &o) {
                const DocumentRecord d = DocumentRecord::fromJson(o);
                return d.view ? QVariant(d.view->page) : QVariant();
            }},
        {"document.hasEvent", [](const QJsonObject &o) { return QVariant(DocumentRecord::fromJson(o).hasEvent()); }},
        {"document.eventId", [](const QJsonObject &o) { return QVariant(DocumentRecord::fromJson(o).eventId); }},
        {"document.eventKind", [](const QJsonObject &o) { return QVariant(DocumentRecord::fromJson(o).eventKind); }},
        {"document.shared", [](const QJsonObject &o) { return QVariant(DocumentRecord::fromJson(o).shared); }},
        {"document.sharedBy", [](const QJsonObject &o) { return QVariant(DocumentRecord::fromJson(o).sharedBy); }},
        {"document.sharedVia", [](const QJsonObject &o) { return opt(DocumentRecord::fromJson(o).sharedVia); }},
        {"document.sharedAsFile",
            [](const QJsonObject &o) { return QVariant(DocumentRecord::fromJson(o).sharedAsFile()); }},
        {"document.canShare", [](const QJsonObject &o) { return QVariant(DocumentRecord::fromJson(o).canShare); }},
    };
    // Returned by reference, so fallbacks() can compare a find() result with end() of the same
    // table.
    return table;
}

QJsonObject json(const char *text)
{
    // Malformed text gives a null document, and object() then gives an empty object, so a bad
    // literal reads like "{}".
    return QJsonDocument::fromJson(QByteArray(text)).object();
}
} // namespace

// Each test row names the field to read, the JSON to feed in and the expected value.
class TestRecords : public QObject {
    Q_OBJECT

private slots:
    void fallbacks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QJsonObject>("input");
        QTest::addColumn<QVariant>("expected");
        // An invalid variant: the expected value when an optional field stays unset.
        const QVariant none;
        // The input is parsed here, while the table is built, so every row holds a ready JSON
        // object.
        auto row = [](const char *name, const char *field, const char *input, const QVariant &expected) {
            QTest::newRow(name) << QString::fromLatin1(field) << json(input) << expected;
        };

        // Event: ids and names may arrive as numbers; kinds and access only as texts.
        row("event id number", "event.id", R"({"id": 42})", "42");
        row("event id absent", "event.id", "{}", "");
        row("event name null", "event.name", R"({"name": null})", "");
        row("event kind absent", "event.kind", "{}", "EVENT");
        // A non-text kind falls back to "EVENT", as an absent one does.
        row("event kind number", "event.kind", R"({"kind": 3})", "EVENT");
        row("event kind kept", "event.kind", R"({"kind": "STUDY"})", "STUDY");
        row("event interview single", "event.single", R"({"kind": "INTERVIEW"})", true);
        row("event lower-case kind not single", "event.single", R"({"kind": "meeting"})", false);
        // Only the "kind" key decides single(); a similarly named key is ignored.
        row("event eventKind ignored", "event.single", R"({"eventKind": "MEETING"})", false);
        row("event date null", "event.date", R"({"date": null})", none);
        row("event date absent", "event.date", "{}", none);
        // A present but non-text date is set to an empty string, unlike null or absent, which
        // leave it unset.
        row("event date number is unreadable", "event.date", R"({"date": 5})", "");
        row("event tag null", "event.tag", R"({"tag": null})", none);
        row("event tag number", "event.tag", R"({"tag": 7})", "7");
        row("event sessionCount absent", "event.sessionCount", "{}", 0);
        row("event sessionCount text", "event.sessionCount", R"({"sessionCount": "3"})", 0);
        row("event sessionCount", "event.sessionCount", R"({"sessionCount": 3})", 3);
        row("event summary null", "event.hasSummary", R"({"summary": null})", false);
        // A summary counts only when it is an object, even an empty one; text does not.
        row("event summary text", "event.hasSummary", R"({"summary": "soon"})", false);
        row("event summary empty map", "event.hasSummary", R"({"summary": {}})", true);
        row("event endedAt null", "event.ended", R"({"endedAt": null})", false);
        // Any non-null endedAt, here a number, marks the event as ended.
        row("event endedAt number", "event.ended", R"({"endedAt": 1})", true);
        row("event access other", "event.viewer", R"({"access": "owner"})", false);
        row("event access viewer", "event.viewer", R"({"access": "viewer"})", true);
        // Access is compared as text; a boolean true is not "viewer".
        row("event access true", "event.viewer", R"({"access": true})", false);

        // Session.
        row("session id number", "session.id", R"({"id": 9})", "9");
        row("session title map", "session.title", R"({"title": {"a": 1}})", "");
        row("session status absent", "session.status", "{}", int(SessionStatus::Unknown));
        // Status matches only exact upper-case texts; a number or lower-case text gives Unknown.
        row("session status number", "session.status", R"({"status": 1})", int(SessionStatus::Unknown));
        row("session status lower-case", "session.status", R"({"status": "done"})", int(SessionStatus::Unknown));
        row("session status DONE", "session.status", R"({"status": "DONE"})", int(SessionStatus::Done));
        // RECORDING and SUMMARIZING both count as busy, NEW does not.
        row("session recording busy", "session.busy", R"({"status": "RECORDING"})", true);
        row("session summarizing busy", "session.busy", R"({"status": "SUMMARIZING"})", true);
        row("session new not busy", "session.busy", R"({"status": "NEW"})", false);
        row("session source absent", "session.live", "{}", false);
        row("session source LIVE", "session.live", R"({"source": "LIVE"})", true);
        row("session speaker null", "session.speaker", R"({"speaker": null})", "");
        row("session duration absent", "session.durationSec", "{}", 0.0);
        // Duration is read only from a number; the text "60" gives 0.
        row("session duration text", "session.durationSec", R"({"durationSec": "60"})", 0.0);
        row("session progress", "session.progress", R"({"progress": 42.5})", 42.5);
        row("session progress null", "session.progress", R"({"progress": null})", 0.0);
        row("session error number", "session.error", R"({"error": 3})", "");

        // Session detail.
        row("detail session not a map", "detail.sessionId", R"({"session": "s1"})", "");
        row("detail session", "detail.sessionId", R"({"session": {"id": "s1"}})", "s1");
        row("detail segments absent", "detail.segments", "{}", 0);
        // Segments must be an array; an object gives none.
        row("detail segments map", "detail.segments", R"({"segments": {"idx": 0}})", 0);
        // Array entries are kept even when they have no text.
        row("detail segments keep textless", "detail.segments", R"({"segments": [{"idx": 0}, {"text": "a"}]})", 2);
        row("detail summary null", "detail.hasSummary", R"({"summary": null})", false);
        row("detail summary absent", "detail.hasSummary", "{}", false);
        row("detail summary map", "detail.hasSummary", R"({"summary": {}})", true);
        row("detail audioUrl null", "detail.audioUrl", R"({"audioUrl": null})", "");
        row("detail audioUrl number", "detail.audioUrl", R"({"audioUrl": 1})", "");
        row("detail audioExpiredAt null", "detail.audioExpired", R"({"audioExpiredAt": null})", false);
        // An empty expiry text does not count as expired; any non-empty text does.
        row("detail audioExpiredAt empty", "detail.audioExpired", R"({"audioExpiredAt": ""})", false);
        row("detail audioExpiredAt set", "detail.audioExpired", R"({"audioExpiredAt": "2025-01-01"})", true);
        row("detail access absent", "detail.viewer", "{}", false);
        row("detail access viewer", "detail.viewer", R"({"access": "viewer"})", true);

        // Transcript segment.
        row("segment idx text", "segment.idx", R"({"idx": "4"})", 0);
        // Seconds are read as integers cut toward zero: 12.9 gives 12.
        row("segment endSec fraction", "segment.endSec", R"({"endSec": 12.9})", 12);
        row("segment text number", "segment.text", R"({"text": 12})", "12");
        row("segment text null", "segment.text", R"({"text": null})", "");

        // Task: an absent status is "TODO", `done` wins over any status.
        row("task status absent", "task.status", "{}", "TODO");
        // A numeric status is kept as its text "2" in effectiveStatus().
        row("task status number", "task.status", R"({"status": 2})", "2");
        // A boolean done forces the Done state whatever the status says.
        row("task done wins", "task.state", R"({"status": "IN_PROGRESS", "done": true})", int(TaskStatus::Done));
        row("task done text is not true", "task.state", R"({"done": "true"})", int(TaskStatus::Todo));
        row("task unknown status", "task.state", R"({"status": "LATER"})", int(TaskStatus::Unknown));
        row("task cancelled closed", "task.closed", R"({"status": "CANCELLED"})", true);
        row("task in progress open", "task.closed", R"({"status": "IN_PROGRESS"})", false);
        // An absent dueAt gives a valid null variant, so fallbacks() still compares the values
        // rather than only their validity.
        row("task dueAt absent is null", "task.dueAt", "{}", QVariant::fromValue(nullptr));
        row("task eventId number", "task.eventId", R"({"eventId": 12})", "12");

        // Notification: only a `read` of true counts.
        row("notification id number", "notification.id", R"({"id": 5})", "5");
        row("notification read text", "notification.read", R"({"read": "true"})", false);
        row("notification read absent", "notification.read", "{}", false);
        row("notification read", "notification.read", R"({"read": true})", true);
        // Data must be an object to be kept; an array gives zero entries, and {"eventId": "e1"}
        // gives one.
        row("notification data list", "notification.data", R"({"data": [1]})", 0);
        row("notification data", "notification.data", R"({"data": {"eventId": "e1"}})", 1);

        // Team member.
        row("member id number", "member.id", R"({"id": 3})", "3");
        row("member name null", "member.name", R"({"name": null})", "");
        row("member pending", "member.pending", R"({"status": "pending"})", true);
        // Pending matches only the lower-case text.
        row("member status other", "member.pending", R"({"status": "PENDING"})", false);
        row("member status absent", "member.pending", "{}", false);

        // Document: ids, names and people take any scalar; the type,
        // addresses and link source only texts; flags only true booleans.
        row("document id number", "document.id", R"({"id": 17})", "17");
        row("document id absent", "document.id", "{}", "");
        row("document name number", "document.name", R"({"name": 2024})", "2024");
        row("document name null", "document.name", R"({"name": null})", "");
        row("document mime number", "document.kind", R"({"mime": 5, "name": "a"})", int(DocKind::Other));
        // With no mime, the kind is taken from the name's extension, regardless of letter case.
        row("document mime absent, pdf name", "document.kind", R"({"name": "A.PDF"})", int(DocKind::Pdf));
        row("document mime map", "document.kind", R"({"mime": {"t": "msword"}})", int(DocKind::Other));
        // A name that is not text gives no extension to match, so Other.
        row("document name map", "document.kind", R"({"name": {"n": "a.pdf"}})", int(DocKind::Other));
        row("document office type", "document.kind", R"({"mime": "application/msword"})", int(DocKind::Office));
        row("document size absent", "document.size", "{}", 0.0);
        // Size is read only from a number: 2048 reads as 2048.0, the text "2048" as 0.
        row("document size text", "document.size", R"({"size": "2048"})", 0.0);
        row("document size", "document.size", R"({"size": 2048})", 2048.0);
        row("document url number", "document.url", R"({"url": 4})", "");
        row("document url", "document.url", R"({"url": "/m/4"})", "/m/4");
        row("document createdAt absent is null", "document.createdAt", "{}", QVariant::fromValue(nullptr));
        // createdAt is handed on as it came, so the number 5 stays a number.
        row("document createdAt number kept", "document.createdAt", R"({"createdAt": 5})", 5.0);
        row("document source url", "document.fromLink", R"({"source": "url"})", true);
        // fromLink() needs the exact lower-case "url".
        row("document source upper-case", "document.fromLink", R"({"source": "URL"})", false);
        row("document source absent", "document.fromLink", "{}", false);
        row("document sourceUrl null", "document.sourceUrl", R"({"sourceUrl": null})", "");
        row("document sourceUrl number", "document.sourceUrl", R"({"sourceUrl": 1})", "");
        row("document viewOnly text", "document.viewOnly", R"({"viewOnly": "true"})", false);
        row("document viewOnly number", "document.viewOnly", R"({"viewOnly": 1})", false);
        row("document viewOnly", "document.viewOnly", R"({"viewOnly": true})", true);
        row("document view null", "document.viewInfo", R"({"view": null})", none);
        // A view that is not an object leaves the view unset.
        row("document view list", "document.viewInfo", R"({"view": ["/i"]})", none);
        // Inside a view object, a non-text info reads as an empty string, not unset.
        row("document view info number", "document.viewInfo", R"({"view": {"info": 3}})", "");
        row("document view info", "document.viewInfo", R"({"view": {"info": "/v/1"}})", "/v/1");
        row("document view page absent", "document.viewPage", R"({"view": {"info": "/v/1"}})", "");
        row("document eventId null", "document.hasEvent", R"({"eventId": null})", false);
        // An empty eventId counts as no event, as null does.
        row("document eventId empty", "document.hasEvent", R"({"eventId": ""})", false);
        row("document eventId number", "document.eventId", R"({"eventId": 8})", "8");
        row("document eventKind number", "document.eventKind", R"({"eventKind": 1})", "");
        row("document shared text", "document.shared", R"({"shared": "yes"})", false);
        row("document shared", "document.shared", R"({"shared": true})", true);
        row("document sharedBy null", "document.sharedBy", R"({"sharedBy": null})", "");
        row("document sharedVia null", "document.sharedVia", R"({"sharedVia": null})", none);
        row("document sharedVia absent", "document.sharedVia", "{}", none);
        // Unlike the other text fields, a numeric sharedVia is kept as text and counts as set.
        row("document sharedVia number is set", "document.sharedVia", R"({"sharedVia": 2})", "2");
        row("document sharedVia file", "document.sharedAsFile", R"({"sharedVia": "file"})", true);
        row("document sharedVia other", "document.sharedAsFile", R"({"sharedVia": "event"})", false);
        // Flags take only a JSON true; 1 is false.
        row("document canShare number", "document.canShare", R"({"canShare": 1})", false);
        row("document canShare", "document.canShare", R"({"canShare": true})", true);

        // Numbers read as integers: a fraction is cut; out of range reads as a wrong type.
        row("sessionCount whole", "event.sessionCount", R"({"sessionCount": 3})", 3);
        // 3.9 is cut to 3. The values after it exceed the int range, which gives the fallback 0
        // rather than clamping.
        row("sessionCount fraction", "event.sessionCount", R"({"sessionCount": 3.9})", 3);
        row("sessionCount 1e300", "event.sessionCount", R"({"sessionCount": 1e300})", 0);
        row("sessionCount -1e300", "event.sessionCount", R"({"sessionCount": -1e300})", 0);
        row("sessionCount above int", "event.sessionCount", R"({"sessionCount": 2147483648})", 0);
        // The largest int is still accepted as is.
        row("sessionCount int max", "event.sessionCount", R"({"sessionCount": 2147483647})", 2147483647);
        row("sessionCount text", "event.sessionCount", R"({"sessionCount": "7"})", 0);
        row("startSec -1e20", "segment.startSec", R"({"startSec": -1e20})", 0);
        // Far beyond the 64-bit range, so the fallback 0.
        row("startSec 1e63", "segment.startSec", R"({"startSec": 1e63})", 0);
        row("startSec negative fraction", "segment.startSec", R"({"startSec": -2.5})", -2);
        row("endSec 1e63", "segment.endSec", R"({"endSec": 1e63})", 0);
        // 9.3e18 is above the largest qint64 value, about 9.22e18, so it reads as 0.
        row("idx 9.3e18", "segment.idx", R"({"idx": 9.3e18})", 0);

        // Bidi controls in a name stay: only the transport drops them.
        row("name keeps what it is given", "event.name", "{\"name\": \"a\\u202eb\"}", QStringLiteral("a\u202eb"));
    }

    // The one reading of a JSON number as an integer: within [min, max] cut
    // toward zero; anything else (NaN, infinities, out of range, no number)
    // is the fallback.
    void integerOf_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("min");
        QTest::addColumn<qint64>("max");
        QTest::addColumn<qint64>("expected"); // fallback -1
        const qint64 lo = std::numeric_limits<qint64>::min();
        const qint64 hi = std::numeric_limits<qint64>::max();
        QTest::newRow("whole") << QJsonValue(42) << qint64(0) << qint64(100) << qint64(42);
        QTest::newRow("cut toward zero") << QJsonValue(-7.9) << qint64(-10) << qint64(10) << qint64(-7);
        // 100.5 is cut to 100, which equals max and so is still in range.
        QTest::newRow("at max") << QJsonValue(100.5) << qint64(0) << qint64(100) << qint64(100);
        QTest::newRow("above max") << QJsonValue(101) << qint64(0) << qint64(100) << qint64(-1);
        QTest::newRow("below min") << QJsonValue(-1) << qint64(0) << qint64(100) << qint64(-1);
        QTest::newRow("NaN") << QJsonValue(std::numeric_limits<double>::quiet_NaN()) << lo << hi << qint64(-1);
        QTest::newRow("infinity") << QJsonValue(std::numeric_limits<double>::infinity()) << lo << hi << qint64(-1);
        QTest::newRow("-infinity") << QJsonValue(-std::numeric_limits<double>::infinity()) << lo << hi << qint64(-1);
        // 2^63 is one above the largest qint64, so it is out of range.
        QTest::newRow("2^63") << QJsonValue(9223372036854775808.0) << lo << hi << qint64(-1);
        // With min set to -5, this value is below the range and gives the fallback.
        QTest::newRow("-2^63 is out of every int")
            << QJsonValue(-9223372036854775808.0) << qint64(-5) << hi << qint64(-1);
        QTest::newRow("1e300") << QJsonValue(1e300) << lo << hi << qint64(-1);
        // Text, booleans and null are never read as numbers, even "5".
        QTest::newRow("text") << QJsonValue(QStringLiteral("5")) << lo << hi << qint64(-1);
        QTest::newRow("bool") << QJsonValue(true) << lo << hi << qint64(-1);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << lo << hi << qint64(-1);
    }
    void integerOf()
    {
        QFETCH(QJsonValue, value);
        QFETCH(qint64, min);
        QFETCH(qint64, max);
        QFETCH(qint64, expected);
        // No row expects a real -1, so -1 works as the fallback marker.
        QCOMPARE(quillory::app::integerOf(value, -1, min, max), expected);
        // integerIn() must agree with integerOf(): a value exactly when no fallback was used.
        QCOMPARE(integerIn(value, min, max).has_value(), expected != -1);
    }

    // Service texts next to others: controls dropped, right-to-left ones
    // isolated, all others unchanged.
    void serviceText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("withoutControls");
        QTest::addColumn<QString>("isolatedText");
        // First strong isolate and pop directional isolate, which wrap right-to-left text.
        const QString fsi(QChar(0x2068)), pdi(QChar(0x2069));
        QTest::newRow("latin") << "report.pdf"
                               << "report.pdf"
                               << "report.pdf";
        QTest::newRow("thai") << QStringLiteral("ประชุม") << QStringLiteral("ประชุม") << QStringLiteral("ประชุม");
        // The right-to-left override is removed, so the text reads in its stored order.
        QTest::newRow("override dropped")
            << QStringLiteral("fdp\u202e.exe") << QStringLiteral("fdp.exe") << QStringLiteral("fdp.exe");
        QTest::newRow("every control") << QStringLiteral("\u202a\u202b\u202c\u202d\u202ea\u2066\u2067\u2068\u2069")
                                       << "a"
                                       << "a";
        // A left-to-right mark is not one of the dropped controls.
        QTest::newRow("marks stay") << QStringLiteral("a\u200eb") << QStringLiteral("a\u200eb")
                                    << QStringLiteral("a\u200eb");
        // Right-to-left text, here Hebrew letters, is wrapped in an isolate pair once controls are
        // gone.
        QTest::newRow("hebrew isolated") << QStringLiteral("\u05d0\u05d1\u05d9") << QStringLiteral("\u05d0\u05d1\u05d9")
                                         << fsi + QStringLiteral("\u05d0\u05d1\u05d9") + pdi;
        // Arabic-Indic digits are wrapped as right-to-left text too.
        QTest::newRow("arabic digits isolated") << QStringLiteral("\u0661\u0662") << QStringLiteral("\u0661\u0662")
                                                << fsi + QStringLiteral("\u0661\u0662") + pdi;
        // Controls are dropped first, then the remaining Hebrew letter is isolated.
        QTest::newRow("isolate inside dropped")
            << QStringLiteral("\u2067\u05d0") << QStringLiteral("\u05d0") << fsi + QStringLiteral("\u05d0") + pdi;
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void serviceText()
    {
        QFETCH(QString, text);
        QFETCH(QString, withoutControls);
        QFETCH(QString, isolatedText);
        QCOMPARE(withoutBidiControls(text), withoutControls);
        QCOMPARE(isolated(text), isolatedText);
    }

    void bidiControlsLeaveEveryTextOfAReply()
    {
        // Controls sit in a nested name, an array element, a key and a top-level value.
        const QJsonValue reply = QJsonDocument::fromJson(
            QByteArray(R"({"items":[{"name":"a\u202eb","n":5,"tags":["\u2066x"]}],"k\u202e":"\u202dv","ok":true})"))
                                     .object();
        // The whole reply is walked: objects and arrays are entered and every string value is
        // filtered.
        const QJsonObject clean = withoutBidiControls(reply).toObject();
        const QJsonObject item = clean.value("items").toArray().at(0).toObject();
        QCOMPARE(item.value("name").toString(), QStringLiteral("ab"));
        // Non-text values pass through unchanged.
        QCOMPARE(item.value("n").toInt(), 5);
        QCOMPARE(item.value("tags").toArray().at(0).toString(), QStringLiteral("x"));
        QCOMPARE(clean.value(QStringLiteral("k\u202e")).toString(), QStringLiteral("v")); // keys are protocol names
        QCOMPARE(clean.value("ok").toBool(), true);
    }
    void fallbacks()
    {
        QFETCH(QString, field);
        QFETCH(QJsonObject, input);
        QFETCH(QVariant, expected);
        const auto reader = readers().find(field);
        // An unknown field name fails the row and prints the name.
        QVERIFY2(reader != readers().end(), qPrintable(field));
        const QVariant got = (*reader)(input);
        // Validity is compared first, because an invalid expected value stands for an unset field
        // whose value is not compared.
        QCOMPARE(got.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(got, expected);
    }

    // What a page hands on as a map is the record exactly as it came.
    void rawIsKept()
    {
        const QJsonObject sent = json(R"({"id": "e1", "kind": 5, "custom": [1, 2]})");
        // toMap() returns the object as sent, with a wrong-typed kind and unknown members left in.
        QCOMPARE(EventRecord::fromJson(sent).toMap(), sent.toVariantMap());
        const QJsonObject session = json(R"({"id": "s1", "status": "odd", "extra": true})");
        const SessionRecord s = SessionRecord::fromJson(session);
        QCOMPARE(s.toMap(), session.toVariantMap());
        // An unrecognised status is still kept as its raw text.
        QCOMPARE(s.statusText, QStringLiteral("odd"));
        const QJsonObject doc = json(R"({"id": 4, "name": "a.pdf", "view": [1], "mine": "x"})");
        // raw keeps the original object even when members such as view could not be read.
        QCOMPARE(DocumentRecord::fromJson(doc).raw, doc);
    }
};

// Builds main() around a QCoreApplication, since no GUI is needed.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
