#pragma once

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace quillory::app {

class ApiTransport;

// Notifications, search, and the organisation's users.
class ApiPeople {
public:
    // `transport` must outlive the area.
    explicit ApiPeople(ApiTransport &transport);

    QCoro::Task<QJsonValue> notifications();
    QCoro::Task<qint64> unreadCount();
    // Sends only {all: true} when `all`, else only {ids}.
    QCoro::Task<QJsonValue> readNotifs(bool all, QStringList ids = {});
    QCoro::Task<QJsonValue> deleteNotif(QString id);
    QCoro::Task<QJsonArray> search(QString text);
    QCoro::Task<QJsonValue> usersPage(int page, int pageSize, QString sort, QString direction);
    QCoro::Task<QJsonArray> suggestUsers(QString text);
    QCoro::Task<QJsonValue> createUser(QJsonObject fields);
    QCoro::Task<QJsonValue> deleteUser(QString id);
    QCoro::Task<QJsonValue> approveMember(QString memberId);

private:
    ApiTransport &m_transport;
};

} // namespace quillory::app
