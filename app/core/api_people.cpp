// Notification, search and user endpoints.
#include "api.h"

#include <QStringList>

namespace quillory::app {

QCoro::Task<QJsonValue> Api::notifications()
{
    co_return co_await get(QStringLiteral("/notifications?limit=40"));
}

QCoro::Task<qint64> Api::unreadCount()
{
    co_return intMember(co_await get(QStringLiteral("/notifications/unread-count")), QStringLiteral("unread"));
}

QCoro::Task<QJsonValue> Api::readNotifs(bool all, QStringList ids)
{
    const QJsonObject body = all ? QJsonObject{{QStringLiteral("all"), true}}
                                 : QJsonObject{{QStringLiteral("ids"), QJsonArray::fromStringList(ids)}};
    co_return co_await post(QStringLiteral("/notifications/read"), body);
}

QCoro::Task<QJsonValue> Api::deleteNotif(QString id)
{
    co_return co_await del(QStringLiteral("/notifications/") + pathSegment(id));
}

QCoro::Task<QJsonArray> Api::search(QString text)
{
    co_return arrayMember(co_await get(QStringLiteral("/search?q=") + queryValue(text)), QStringLiteral("items"));
}

QCoro::Task<QJsonValue> Api::usersPage(int page, int pageSize, QString sort, QString direction)
{
    co_return co_await get(QStringLiteral("/users?page=%1&pageSize=%2&sort=%3&direction=%4")
                               .arg(page)
                               .arg(pageSize)
                               .arg(queryValue(sort), queryValue(direction)));
}

QCoro::Task<QJsonArray> Api::suggestUsers(QString text)
{
    co_return arrayMember(
        co_await get(QStringLiteral("/users/suggest?q=") + queryValue(text)), QStringLiteral("items"));
}

QCoro::Task<QJsonValue> Api::createUser(QJsonObject fields)
{
    co_return co_await post(QStringLiteral("/users"), fields);
}

QCoro::Task<QJsonValue> Api::deleteUser(QString id)
{
    co_return co_await del(QStringLiteral("/users/") + pathSegment(id));
}

} // namespace quillory::app
