// Every record read from one reply: the reply itself and each item of it,
// as the screens read lists ("items") and single objects.
#include "document_record.h"
#include "event_record.h"
#include "fuzz_support.h"
#include "member_record.h"
#include "notification_record.h"
#include "search_hit.h"
#include "service_text.h"
#include "session_detail_record.h"
#include "session_record.h"
#include "task_record.h"
#include "transcript_segment.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace quillory;
using namespace quillory::app;

namespace {
// Feeds one object to every record parser in turn; the results are dropped except the event name,
// which is checked for bidi controls.
void readAll(const QJsonObject &o)
{
    const EventRecord event = EventRecord::fromJson(o);
    fuzz::require(!hasBidiControl(event.name), "a name keeps no bidi control");
    (void)event.single();
    const SessionRecord session = SessionRecord::fromJson(o);
    (void)session.working();
    (void)SessionDetail::fromJson(o);
    (void)Segment::fromJson(o);
    const TaskRecord task = TaskRecord::fromJson(o);
    (void)taskStatusKey(task.status);
    (void)TeamMember::fromJson(o);
    const DocumentRecord doc = DocumentRecord::fromJson(o);
    (void)docKind(doc);
    (void)Notification::fromJson(o);
    (void)SearchHit::fromJson(o);
    (void)isolated(event.name);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonValue reply = fuzz::replyOf(data, size);
    // A reply that is not an object becomes an empty object, so every parser also meets the empty
    // case.
    const QJsonObject object = reply.toObject();
    readAll(object);
    // An array reply is the list itself; otherwise the list is the object's "items", which is
    // empty when that key is missing or is not an array.
    QJsonArray items = reply.isArray() ? reply.toArray() : object.value(QLatin1String("items")).toArray();
    (void)eventRecords(items);
    (void)segmentsWithText(object.value(QLatin1String("segments")).toArray());
    // Each list item is read as if it were a single reply, and items that are not objects become
    // empty objects.
    for (const QJsonValue &item : items)
        readAll(item.toObject());
    return 0;
}
