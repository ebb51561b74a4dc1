/*
 * Maps the people calls onto the shared transport. Each method builds a service path, passing
 * identifiers through pathSegment and texts through queryValue, then awaits the transport's get,
 * post or del. It returns the reply as it is or pulls out one typed member. Exceptions from the
 * transport, from pathSegment and from the member helpers reach the caller through the awaited
 * task.
 */
#include "api_people.h"

#include "api_helpers.h"
#include "api_transport.h"

#include <QStringList>

namespace quillory::app {

ApiPeople::ApiPeople(ApiTransport &transport)
    : m_transport(transport)
{
}

QCoro::Task<QJsonValue> ApiPeople::notifications()
{
    co_return co_await m_transport.get(QStringLiteral("/notifications?limit=40"));
}

QCoro::Task<qint64> ApiPeople::unreadCount()
{
    // Throws ApiReplyError unless the reply carries a whole-number "unread" member, even after a
    // 2xx.
    co_return intMember(
        co_await m_transport.get(QStringLiteral("/notifications/unread-count")), QStringLiteral("unread"));
}

QCoro::Task<QJsonValue> ApiPeople::readNotifs(bool all, QStringList ids)
{
    // With all set the ids are ignored, so readNotifs(true, {"a"}) sends {"all":true}; with all
    // false and no ids it sends {"ids":[]}.
    const QJsonObject body = all ? QJsonObject{{QStringLiteral("all"), true}}
                                 : QJsonObject{{QStringLiteral("ids"), QJsonArray::fromStringList(ids)}};
    co_return co_await m_transport.post(QStringLiteral("/notifications/read"), body);
}

QCoro::Task<QJsonValue> ApiPeople::deleteNotif(QString id)
{
    // pathSegment throws std::invalid_argument for "", "." or ".." before any request goes out.
    co_return co_await m_transport.del(QStringLiteral("/notifications/") + pathSegment(id));
}

QCoro::Task<QJsonArray> ApiPeople::search(QString text)
{
    co_return arrayMember(
        co_await m_transport.get(QStringLiteral("/search?q=") + queryValue(text)), QStringLiteral("items"));
}

QCoro::Task<QJsonValue> ApiPeople::usersPage(int page, int pageSize, QString sort, QString direction)
{
    // page and pageSize are plain numbers. sort and direction go in one arg call because the
    // encoded texts contain percent signs. A later chained arg would take "a%2Fb" from
    // queryValue("a/b") as holding placeholder %2 and replace it.
    co_return co_await m_transport.get(QStringLiteral("/users?page=%1&pageSize=%2&sort=%3&direction=%4")
                                           .arg(page)
                                           .arg(pageSize)
                                           .arg(queryValue(sort), queryValue(direction)));
}

QCoro::Task<QJsonArray> ApiPeople::suggestUsers(QString text)
{
    // The "items" member must be an array or ApiReplyError is thrown; an empty text is still sent
    // as "q=".
    co_return arrayMember(
        co_await m_transport.get(QStringLiteral("/users/suggest?q=") + queryValue(text)), QStringLiteral("items"));
}

QCoro::Task<QJsonValue> ApiPeople::createUser(QJsonObject fields)
{
    co_return co_await m_transport.post(QStringLiteral("/users"), fields);
}

QCoro::Task<QJsonValue> ApiPeople::deleteUser(QString id)
{
    co_return co_await m_transport.del(QStringLiteral("/users/") + pathSegment(id));
}

QCoro::Task<QJsonValue> ApiPeople::approveMember(QString memberId)
{
    // A POST with the path only, so the transport sends no JSON body.
    co_return co_await m_transport.post(
        QStringLiteral("/org/members/") + pathSegment(memberId) + QStringLiteral("/approve"));
}

} // namespace quillory::app
