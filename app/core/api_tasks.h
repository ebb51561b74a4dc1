/*
 * Declares a thin client for the home summary and the task endpoints, which sends every request
 * through an ApiTransport it borrows by reference. Each method returns a QCoro task that the
 * caller must await.
 */
#pragma once

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace quillory::app {

class ApiTransport;

// The home summary and tasks (an empty eventId means none).
class ApiTasks {
public:
    // `transport` must outlive the area.
    explicit ApiTasks(ApiTransport &transport);

    QCoro::Task<QJsonValue> home();
    QCoro::Task<QJsonArray> tasks(QString eventId = {});
    QCoro::Task<QJsonValue> taskPage(
        int page, int pageSize, QString who, QString status, QString sort, QString direction, QString eventId = {});
    QCoro::Task<qint64> createTasks(QString eventId, QString source, QJsonArray items, QString sessionId = {});
    QCoro::Task<QJsonObject> updateTask(QString id, QJsonObject fields);
    QCoro::Task<QJsonValue> deleteTask(QString id);
    QCoro::Task<QJsonValue> taskCatalog(QString eventId);
    QCoro::Task<QJsonValue> taskMembers();

private:
    // Because this is a reference member, the class cannot be copy-assigned and cannot be reseated
    // to another transport.
    ApiTransport &m_transport;
};

} // namespace quillory::app
