/*
 * Declares the area of the client that reaches events. It lists, creates, changes and deletes
 * them, and opens sessions under them. It asks the service to summarize, end or reopen an event,
 * or to parse one from text or recorded voice. It also manages an event's members. The area holds
 * only a reference to the transport it is built with.
 */
#pragma once

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace quillory::app {

class ApiTransport;

// Events, their members and the sessions made under them.
class ApiEvents {
public:
    // `transport` must outlive the area.
    explicit ApiEvents(ApiTransport &transport);

    QCoro::Task<QJsonArray> events();
    QCoro::Task<QJsonObject> createEvent(QJsonObject fields);
    QCoro::Task<QJsonObject> updateEvent(QString id, QJsonObject fields);
    QCoro::Task<QJsonValue> deleteEvent(QString id);
    QCoro::Task<QJsonValue> sessions(QString eventId);
    QCoro::Task<QJsonObject> startLive(QString eventId, QJsonObject fields);
    QCoro::Task<QJsonObject> createSession(QString eventId, QJsonObject fields);
    QCoro::Task<QJsonValue> summarizeEvent(QString eventId);
    QCoro::Task<QJsonValue> endEvent(QString eventId);
    QCoro::Task<QJsonValue> reopenEvent(QString eventId);
    QCoro::Task<QJsonValue> parseEventText(QString text);
    QCoro::Task<QJsonValue> parseEventVoice(QString filePath);
    QCoro::Task<QJsonValue> eventMembers(QString eventId);
    QCoro::Task<QJsonValue> addEventMembers(QString eventId, QString emails);
    QCoro::Task<QJsonValue> removeEventMember(QString eventId, QString memberId);

private:
    ApiTransport &m_transport;
};

} // namespace quillory::app
