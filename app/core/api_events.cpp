#include "api_events.h"

#include "api_helpers.h"
#include "api_multipart.h"
#include "api_transport.h"

using namespace std::chrono_literals;

namespace quillory::app {

namespace {
QString eventPath(const QString &id, const QString &rest = {})
{
    return QStringLiteral("/events/") + pathSegment(id) + rest;
}
} // namespace

ApiEvents::ApiEvents(ApiTransport &transport)
    : m_transport(transport)
{
}

QCoro::Task<QJsonArray> ApiEvents::events()
{
    co_return arrayMember(co_await m_transport.get(QStringLiteral("/events")), QStringLiteral("items"));
}

QCoro::Task<QJsonObject> ApiEvents::createEvent(QJsonObject fields)
{
    co_return objectMember(co_await m_transport.post(QStringLiteral("/events"), fields), QStringLiteral("event"));
}

QCoro::Task<QJsonObject> ApiEvents::updateEvent(QString id, QJsonObject fields)
{
    co_return objectMember(co_await m_transport.put(eventPath(id), fields), QStringLiteral("event"));
}

QCoro::Task<QJsonValue> ApiEvents::deleteEvent(QString id)
{
    co_return co_await m_transport.del(eventPath(id));
}

QCoro::Task<QJsonValue> ApiEvents::sessions(QString eventId)
{
    co_return co_await m_transport.get(eventPath(eventId, QStringLiteral("/sessions")));
}

QCoro::Task<QJsonObject> ApiEvents::startLive(QString eventId, QJsonObject fields)
{
    co_return objectMember(
        co_await m_transport.post(eventPath(eventId, QStringLiteral("/sessions")), fields), QStringLiteral("session"));
}

QCoro::Task<QJsonObject> ApiEvents::createSession(QString eventId, QJsonObject fields)
{
    fields.insert(QStringLiteral("draft"), true);
    co_return objectMember(
        co_await m_transport.post(eventPath(eventId, QStringLiteral("/sessions")), fields), QStringLiteral("session"));
}

QCoro::Task<QJsonValue> ApiEvents::summarizeEvent(QString eventId)
{
    co_return co_await m_transport.post(eventPath(eventId, QStringLiteral("/summarize")));
}

QCoro::Task<QJsonValue> ApiEvents::endEvent(QString eventId)
{
    co_return co_await m_transport.post(eventPath(eventId, QStringLiteral("/end")));
}

QCoro::Task<QJsonValue> ApiEvents::reopenEvent(QString eventId)
{
    co_return co_await m_transport.post(eventPath(eventId, QStringLiteral("/reopen")));
}

QCoro::Task<QJsonValue> ApiEvents::parseEventText(QString text)
{
    const QJsonObject body{{QStringLiteral("text"), text}};
    co_return co_await m_transport.post(QStringLiteral("/events/parse"), body);
}

QCoro::Task<QJsonValue> ApiEvents::parseEventVoice(QString filePath)
{
    MultipartForm body;
    body.file(QStringLiteral("audio"), QStringLiteral("cmd.m4a"), QStringLiteral("audio/mp4"), filePath);
    co_return co_await m_transport.send(ApiTransport::form(QStringLiteral("/events/parse"), body, 90s));
}

QCoro::Task<QJsonValue> ApiEvents::eventMembers(QString eventId)
{
    co_return co_await m_transport.get(eventPath(eventId, QStringLiteral("/members")));
}

QCoro::Task<QJsonValue> ApiEvents::addEventMembers(QString eventId, QString emails)
{
    const QJsonObject body{{QStringLiteral("emails"), emails}};
    co_return co_await m_transport.post(eventPath(eventId, QStringLiteral("/members")), body);
}

QCoro::Task<QJsonValue> ApiEvents::removeEventMember(QString eventId, QString memberId)
{
    co_return co_await m_transport.del(eventPath(eventId, QStringLiteral("/members/") + pathSegment(memberId)));
}

} // namespace quillory::app
