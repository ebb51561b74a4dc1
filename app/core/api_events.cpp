// Event and session endpoints.
#include "api.h"
#include "app_services.h"

#include "api_multipart.h"
#include "i18n.h"

using namespace std::chrono_literals;

namespace quillory::app {

namespace {
// pathSegment throws std::invalid_argument for an empty, "." or ".." id, so a bad id fails before
// any request is made.
QString eventPath(const QString &id, const QString &rest = {})
{
    return QStringLiteral("/events/") + pathSegment(id) + rest;
}
QString sessionPath(const QString &id, const QString &rest = {})
{
    return QStringLiteral("/sessions/") + pathSegment(id) + rest;
}
} // namespace

QCoro::Task<QJsonArray> Api::events()
{
    // Throws ApiReplyError when the reply has no items list.
    co_return arrayMember(co_await get(QStringLiteral("/events")), QStringLiteral("items"));
}

QCoro::Task<QJsonObject> Api::createEvent(QJsonObject fields)
{
    // Only the event member of the reply is returned; if it is missing, ApiReplyError is thrown.
    co_return objectMember(co_await post(QStringLiteral("/events"), fields), QStringLiteral("event"));
}

QCoro::Task<QJsonObject> Api::updateEvent(QString id, QJsonObject fields)
{
    co_return objectMember(co_await put(eventPath(id), fields), QStringLiteral("event"));
}

QCoro::Task<QJsonValue> Api::deleteEvent(QString id)
{
    co_return co_await del(eventPath(id));
}

QCoro::Task<QJsonValue> Api::sessions(QString eventId)
{
    co_return co_await get(eventPath(eventId, QStringLiteral("/sessions")));
}

QCoro::Task<QJsonObject> Api::startLive(QString eventId, QJsonObject fields)
{
    // Same endpoint as createSession, but the fields go out unchanged, without the draft flag.
    co_return objectMember(
        co_await post(eventPath(eventId, QStringLiteral("/sessions")), fields), QStringLiteral("session"));
}

QCoro::Task<QJsonObject> Api::createSession(QString eventId, QJsonObject fields)
{
    // draft is always set to true, overwriting any draft value the caller passed.
    fields.insert(QStringLiteral("draft"), true);
    co_return objectMember(
        co_await post(eventPath(eventId, QStringLiteral("/sessions")), fields), QStringLiteral("session"));
}

QCoro::Task<QJsonValue> Api::summarizeEvent(QString eventId)
{
    co_return co_await post(eventPath(eventId, QStringLiteral("/summarize")));
}

QCoro::Task<QJsonValue> Api::endEvent(QString eventId)
{
    co_return co_await post(eventPath(eventId, QStringLiteral("/end")));
}

QCoro::Task<QJsonValue> Api::reopenEvent(QString eventId)
{
    co_return co_await post(eventPath(eventId, QStringLiteral("/reopen")));
}

QCoro::Task<QJsonValue> Api::parseEventText(QString text)
{
    const QJsonObject body{{QStringLiteral("text"), text}};
    co_return co_await post(QStringLiteral("/events/parse"), body);
}

QCoro::Task<QJsonValue> Api::parseEventVoice(QString filePath)
{
    MultipartForm body;
    // The part is always named cmd.m4a with type audio/mp4, whatever file is given.
    body.file(QStringLiteral("audio"), QStringLiteral("cmd.m4a"), QStringLiteral("audio/mp4"), filePath);
    // Sent as a multipart form to the same parse endpoint as the text form, with a 90 s time-out.
    co_return co_await send(form(QStringLiteral("/events/parse"), body, 90s));
}

QCoro::Task<QJsonValue> Api::eventMembers(QString eventId)
{
    co_return co_await get(eventPath(eventId, QStringLiteral("/members")));
}

QCoro::Task<QJsonValue> Api::addEventMembers(QString eventId, QString emails)
{
    const QJsonObject body{{QStringLiteral("emails"), emails}};
    co_return co_await post(eventPath(eventId, QStringLiteral("/members")), body);
}

QCoro::Task<QJsonValue> Api::removeEventMember(QString eventId, QString memberId)
{
    // Both ids are encoded as separate segments, e.g. /events/e1/members/m2.
    co_return co_await del(eventPath(eventId, QStringLiteral("/members/") + pathSegment(memberId)));
}

QCoro::Task<QJsonValue> Api::session(QString id)
{
    co_return co_await get(sessionPath(id));
}

QCoro::Task<QJsonObject> Api::updateSession(QString id, QJsonObject fields)
{
    co_return objectMember(co_await put(sessionPath(id), fields), QStringLiteral("session"));
}

QCoro::Task<QJsonValue> Api::deleteSession(QString id)
{
    co_return co_await del(sessionPath(id));
}

QCoro::Task<QJsonObject> Api::startSession(QString id)
{
    // Posts with no body and returns the session member of the reply.
    co_return objectMember(co_await post(sessionPath(id, QStringLiteral("/start"))), QStringLiteral("session"));
}

QCoro::Task<QJsonValue> Api::finish(QString id, qint64 durationSec)
{
    // durationSec is sent as a JSON number.
    const QJsonObject body{{QStringLiteral("durationSec"), durationSec}};
    co_return co_await post(sessionPath(id, QStringLiteral("/finish")), body);
}

QCoro::Task<void> Api::chunk(QString sessionId, int idx, qint64 startSec, QString path)
{
    MultipartForm body;
    // idx names both the field and the file part: idx 4 with start 120 sends idx=4, start=120 and
    // a part named c4.m4a.
    body.field(QStringLiteral("idx"), QString::number(idx))
        .field(QStringLiteral("start"), QString::number(startSec))
        .file(QStringLiteral("chunk"), QStringLiteral("c%1.m4a").arg(idx), QStringLiteral("audio/mp4"), path);
    // The reply is discarded; only a failure, thrown by send, reaches the caller.
    co_await send(form(sessionPath(sessionId, QStringLiteral("/chunks")), body, 180s));
}

QCoro::Task<QJsonValue> Api::ask(QString id, QString question)
{
    const QJsonObject body{{QStringLiteral("q"), question}};
    // The question goes under the key q.
    co_return co_await post(sessionPath(id, QStringLiteral("/ask")), body);
}

QCoro::Task<QJsonValue> Api::resummarize(QString id, std::optional<QString> style)
{
    // No style is sent as null, not left out.
    const QJsonObject body{{QStringLiteral("style"), style ? QJsonValue(*style) : QJsonValue(QJsonValue::Null)}};
    co_return co_await post(sessionPath(id, QStringLiteral("/resummarize")), body);
}

QCoro::Task<QJsonValue> Api::toggleTodo(QString id, int position, bool done)
{
    const QJsonObject body{{QStringLiteral("done"), done}};
    co_return co_await patch(sessionPath(id, QStringLiteral("/todos/") + pathSegment(QString::number(position))), body);
}

QCoro::Task<QJsonValue> Api::ttsStart(QString id)
{
    co_return co_await post(sessionPath(id, QStringLiteral("/tts")));
}

QCoro::Task<QJsonValue> Api::ttsState(QString id)
{
    co_return co_await get(sessionPath(id, QStringLiteral("/tts")));
}

QCoro::Task<QByteArray> Api::sessionPdf(QString id)
{
    // The language is that of the services' I18n, percent-encoded after the fixed /pdf?lang=
    // suffix; the reply comes back as raw bytes.
    co_return co_await bytes(sessionPath(id, QStringLiteral("/pdf?lang=")) + queryValue(services().i18n().lang()));
}

} // namespace quillory::app
