/*
 * Builds the paths, query strings and JSON bodies of the home and task endpoints and hands each
 * one to the borrowed ApiTransport. The transport adds the headers, the time-out and the reply
 * rules. Each method is a coroutine that awaits a single transport call. Where callers want only
 * one member of the reply, the method picks it out with arrayMember, intMember or objectMember.
 * The class keeps no state besides the transport reference.
 */
#include "api_tasks.h"

#include "api_helpers.h"
#include "api_transport.h"

namespace quillory::app {

ApiTasks::ApiTasks(ApiTransport &transport)
    : m_transport(transport)
{
}

QCoro::Task<QJsonValue> ApiTasks::home()
{
    co_return co_await m_transport.get(QStringLiteral("/m/home"));
}

QCoro::Task<QJsonArray> ApiTasks::tasks(QString eventId)
{
    QString path = QStringLiteral("/m/tasks");
    // An empty eventId leaves the filter out entirely rather than sending an empty one.
    if (!eventId.isEmpty())
        path += QStringLiteral("?eventId=") + queryValue(eventId);
    // Only the "items" array of the reply reaches the caller.
    co_return arrayMember(co_await m_transport.get(path), QStringLiteral("items"));
}

QCoro::Task<QJsonValue> ApiTasks::taskPage(
    int page, int pageSize, QString who, QString status, QString sort, QString direction, QString eventId)
{
    // These six parameters are always sent in this order, even when their text is empty. Only
    // eventId is dropped when it is empty.
    QList<std::pair<QString, QString>> params = {
        {QStringLiteral("page"), QString::number(page)},
        {QStringLiteral("pageSize"), QString::number(pageSize)},
        {QStringLiteral("who"), who},
        {QStringLiteral("status"), status},
        {QStringLiteral("sort"), sort},
        {QStringLiteral("direction"), direction},
    };
    if (!eventId.isEmpty())
        params.append({QStringLiteral("eventId"), eventId});
    // The list is never empty, so the "?" always has parameters after it.
    co_return co_await m_transport.get(QStringLiteral("/m/tasks?") + queryString(params));
}

QCoro::Task<qint64> ApiTasks::createTasks(QString eventId, QString source, QJsonArray items, QString sessionId)
{
    // An empty sessionId goes out as JSON null instead of "", so the body always carries all four
    // keys.
    const QJsonObject body{
        {QStringLiteral("eventId"), eventId},
        {QStringLiteral("sessionId"), sessionId.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(sessionId)},
        {QStringLiteral("source"), source},
        {QStringLiteral("items"), items},
    };
    // The result is the "created" member of the reply, read as an integer.
    co_return intMember(co_await m_transport.post(QStringLiteral("/m/tasks"), body), QStringLiteral("created"));
}

QCoro::Task<QJsonObject> ApiTasks::updateTask(QString id, QJsonObject fields)
{
    // Only the "task" object of the reply is returned, not the whole reply.
    co_return objectMember(
        co_await m_transport.patch(QStringLiteral("/m/tasks/") + pathSegment(id), fields), QStringLiteral("task"));
}

QCoro::Task<QJsonValue> ApiTasks::deleteTask(QString id)
{
    co_return co_await m_transport.del(QStringLiteral("/m/tasks/") + pathSegment(id));
}

QCoro::Task<QJsonValue> ApiTasks::taskCatalog(QString eventId)
{
    const QString params = queryString({{QStringLiteral("eventId"), eventId}});
    // Unlike tasks(), this sends eventId even when it is empty.
    co_return co_await m_transport.get(QStringLiteral("/m/tasks/catalog?") + params);
}

QCoro::Task<QJsonValue> ApiTasks::taskMembers()
{
    co_return co_await m_transport.get(QStringLiteral("/m/task-members"));
}

} // namespace quillory::app
