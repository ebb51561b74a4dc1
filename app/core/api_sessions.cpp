/*
 * Wraps the per-session service calls. Each method builds its path with sessionPath, which encodes
 * the id as one segment, and awaits the shared transport. Calls that change the record return the
 * reply's "session" object, and most others return the reply unchanged. chunk sends a multipart
 * form with its own time-out and discards the reply, and sessionPdf fetches raw bytes for the
 * transport's language.
 */
#include "api_sessions.h"

#include "api_helpers.h"
#include "api_multipart.h"
#include "api_transport.h"

using namespace std::chrono_literals;

namespace quillory::app {

ApiSessions::ApiSessions(ApiTransport &transport)
    : m_transport(transport)
{
}

QString ApiSessions::sessionPath(const QString &id, const QString &rest)
{
    // rest is appended unencoded, so callers pass a fixed suffix or encode parts themselves; e.g.
    // id "a/b" with "/start" gives "/sessions/a%2Fb/start".
    return QStringLiteral("/sessions/") + pathSegment(id) + rest;
}

QCoro::Task<QJsonValue> ApiSessions::session(QString id)
{
    co_return co_await m_transport.get(sessionPath(id));
}

QCoro::Task<QJsonObject> ApiSessions::updateSession(QString id, QJsonObject fields)
{
    // objectMember throws ApiReplyError when a 2xx reply lacks a "session" object.
    co_return objectMember(co_await m_transport.put(sessionPath(id), fields), QStringLiteral("session"));
}

QCoro::Task<QJsonValue> ApiSessions::deleteSession(QString id)
{
    co_return co_await m_transport.del(sessionPath(id));
}

QCoro::Task<QJsonObject> ApiSessions::startSession(QString id)
{
    co_return objectMember(
        co_await m_transport.post(sessionPath(id, QStringLiteral("/start"))), QStringLiteral("session"));
}

QCoro::Task<QJsonValue> ApiSessions::finish(QString id, qint64 durationSec)
{
    const QJsonObject body{{QStringLiteral("durationSec"), durationSec}};
    co_return co_await m_transport.post(sessionPath(id, QStringLiteral("/finish")), body);
}

QCoro::Task<void> ApiSessions::chunk(QString sessionId, int idx, qint64 startSec, QString path)
{
    // Fields are sent before the file part because parts go out in the order added. file throws
    // std::runtime_error before any request when path cannot be opened. For idx 3 the part's file
    // name is "c3.m4a".
    MultipartForm body;
    body.field(QStringLiteral("idx"), QString::number(idx))
        .field(QStringLiteral("start"), QString::number(startSec))
        .file(QStringLiteral("chunk"), QStringLiteral("c%1.m4a").arg(idx), QStringLiteral("audio/mp4"), path);
    // 180 s limits the whole exchange. The decoded reply is dropped, and a non-2xx still throws
    // ApiError out of send.
    co_await m_transport.send(ApiTransport::form(sessionPath(sessionId, QStringLiteral("/chunks")), body, 180s));
}

QCoro::Task<QJsonValue> ApiSessions::ask(QString id, QString question)
{
    const QJsonObject body{{QStringLiteral("q"), question}};
    co_return co_await m_transport.post(sessionPath(id, QStringLiteral("/ask")), body);
}

QCoro::Task<QJsonValue> ApiSessions::resummarize(QString id, std::optional<QString> style)
{
    // No style is sent as null, not left out.
    const QJsonObject body{{QStringLiteral("style"), style ? QJsonValue(*style) : QJsonValue(QJsonValue::Null)}};
    co_return co_await m_transport.post(sessionPath(id, QStringLiteral("/resummarize")), body);
}

QCoro::Task<QJsonValue> ApiSessions::toggleTodo(QString id, int position, bool done)
{
    const QJsonObject body{{QStringLiteral("done"), done}};
    co_return co_await m_transport.patch(
        sessionPath(id, QStringLiteral("/todos/") + pathSegment(QString::number(position))), body);
}

QCoro::Task<QJsonValue> ApiSessions::ttsStart(QString id)
{
    co_return co_await m_transport.post(sessionPath(id, QStringLiteral("/tts")));
}

QCoro::Task<QJsonValue> ApiSessions::ttsState(QString id)
{
    co_return co_await m_transport.get(sessionPath(id, QStringLiteral("/tts")));
}

QCoro::Task<QByteArray> ApiSessions::sessionPdf(QString id)
{
    // "?lang=" is part of the unencoded rest and only the language value is encoded. The PDF comes
    // back as bytes without JSON decoding.
    co_return co_await m_transport.bytes(
        sessionPath(id, QStringLiteral("/pdf?lang=")) + queryValue(m_transport.lang()));
}

} // namespace quillory::app
