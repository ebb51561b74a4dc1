// Home, task, document and small account-side endpoints.
#include "api.h"

#include "api_multipart.h"

#include <QStringList>

using namespace std::chrono_literals;

namespace quillory::app {

namespace {
// "k1=v1&k2=v2" with every key and value fully percent-encoded.
QString query(const QList<std::pair<QString, QString>> &params)
{
    // The pairs keep their order and any duplicates. For example, {{"scope","all"},{"offset","0"}}
    // gives "scope=all&offset=0". An empty list gives an empty string.
    QStringList parts;
    for (const auto &[key, value] : params)
        parts << queryValue(key) + u'=' + queryValue(value);
    return parts.join(u'&');
}
} // namespace

// These are the same home and task endpoints as in ApiTasks, but they go through Api's own get,
// post, patch and del.
QCoro::Task<QJsonValue> Api::home()
{
    co_return co_await get(QStringLiteral("/m/home"));
}

QCoro::Task<QJsonArray> Api::tasks(QString eventId)
{
    QString path = QStringLiteral("/m/tasks");
    if (!eventId.isEmpty())
        path += QStringLiteral("?eventId=") + queryValue(eventId);
    // Only the "items" array of the reply is returned.
    co_return arrayMember(co_await get(path), QStringLiteral("items"));
}

QCoro::Task<QJsonValue> Api::taskPage(
    int page, int pageSize, QString who, QString status, QString sort, QString direction, QString eventId)
{
    // All six parameters are sent even when empty. Only eventId is omitted when it is empty.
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
    // The local query() helper encodes every key and value, so a search text cannot break the
    // query string.
    co_return co_await get(QStringLiteral("/m/tasks?") + query(params));
}

QCoro::Task<qint64> Api::createTasks(QString eventId, QString source, QJsonArray items, QString sessionId)
{
    // An empty sessionId is sent as JSON null, so all four keys are always present.
    const QJsonObject body{
        {QStringLiteral("eventId"), eventId},
        {QStringLiteral("sessionId"), sessionId.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(sessionId)},
        {QStringLiteral("source"), source},
        {QStringLiteral("items"), items},
    };
    co_return intMember(co_await post(QStringLiteral("/m/tasks"), body), QStringLiteral("created"));
}

QCoro::Task<QJsonObject> Api::updateTask(QString id, QJsonObject fields)
{
    co_return objectMember(
        co_await patch(QStringLiteral("/m/tasks/") + pathSegment(id), fields), QStringLiteral("task"));
}

QCoro::Task<QJsonValue> Api::deleteTask(QString id)
{
    co_return co_await del(QStringLiteral("/m/tasks/") + pathSegment(id));
}

QCoro::Task<QJsonValue> Api::taskCatalog(QString eventId)
{
    // eventId is always sent here, even when it is empty.
    const QString params = query({{QStringLiteral("eventId"), eventId}});
    co_return co_await get(QStringLiteral("/m/tasks/catalog?") + params);
}

QCoro::Task<QJsonValue> Api::taskMembers()
{
    co_return co_await get(QStringLiteral("/m/task-members"));
}

QCoro::Task<QJsonValue> Api::storage()
{
    co_return co_await get(QStringLiteral("/m/storage"));
}

QCoro::Task<QJsonValue> Api::pushRegister(QString pushToken, QString lang)
{
    // The service only knows the "android" platform name for push tokens.
    const QJsonObject body{{QStringLiteral("token"), pushToken},
        {QStringLiteral("platform"), QStringLiteral("android")}, {QStringLiteral("lang"), lang}};
    co_return co_await post(QStringLiteral("/m/push/register"), body);
}

QCoro::Task<QJsonValue> Api::pushUnregister(QString pushToken)
{
    const QJsonObject body{{QStringLiteral("token"), pushToken}};
    co_return co_await post(QStringLiteral("/m/push/unregister"), body);
}

QCoro::Task<QJsonValue> Api::pushTest()
{
    co_return co_await post(QStringLiteral("/m/push/test"));
}

QCoro::Task<QJsonValue> Api::approveMember(QString memberId)
{
    // The member id is encoded as a single path segment between the two fixed parts of the route.
    co_return co_await post(QStringLiteral("/org/members/") + pathSegment(memberId) + QStringLiteral("/approve"));
}

QCoro::Task<QJsonArray> Api::docs(QString eventId)
{
    // Without an event, the query asks for standalone=1 instead of filtering by eventId.
    const QString path = eventId.isEmpty() ? QStringLiteral("/docs?standalone=1")
                                           : QStringLiteral("/docs?eventId=") + queryValue(eventId);
    co_return arrayMember(co_await get(path), QStringLiteral("items"));
}

QCoro::Task<QJsonValue> Api::files(QString scope, QString text, int offset)
{
    // The page size is fixed at 50 and offset steps through the results. For example, offset 100
    // asks for results 101 to 150, the third page.
    const QString params = query({{QStringLiteral("scope"), scope}, {QStringLiteral("q"), text},
        {QStringLiteral("offset"), QString::number(offset)}, {QStringLiteral("limit"), QStringLiteral("50")}});
    co_return co_await get(QStringLiteral("/docs/files?") + params);
}

QCoro::Task<QJsonValue> Api::uploadDoc(QString eventId, QString filePath, QString fileName, QJsonObject audience)
{
    // eventId is added only when set. "everyone" is "1" when the audience flag is true and an
    // empty value otherwise. A missing "emails" key gives an empty field, since toString() of an
    // absent value is "".
    MultipartForm body;
    if (!eventId.isEmpty())
        body.field(QStringLiteral("eventId"), eventId);
    body.field(QStringLiteral("everyone"),
            audience.value(QStringLiteral("everyone")).toBool(false) ? QStringLiteral("1") : QString())
        .field(QStringLiteral("emails"), audience.value(QStringLiteral("emails")).toString())
        .file(QStringLiteral("file"), fileName, mimeOf(fileName), filePath);
    // The 600 s is a total time for the whole exchange, upload body included. On expiry the
    // transport aborts the upload.
    co_return co_await send(form(QStringLiteral("/docs/upload"), body, 600s));
}

QCoro::Task<QJsonValue> Api::importDoc(QString eventId, QString url, QJsonObject audience)
{
    // The audience's keys go into the body unchanged. eventId and url then overwrite any keys of
    // the same name it holds.
    QJsonObject body = audience;
    if (!eventId.isEmpty())
        body.insert(QStringLiteral("eventId"), eventId);
    body.insert(QStringLiteral("url"), url);
    Call call = json("POST", QStringLiteral("/docs/import"), body);
    // This raises the 60 s default of Call to 240 s for this request only.
    call.timeout = 240s;
    co_return co_await send(std::move(call));
}

QCoro::Task<QJsonValue> Api::deleteDoc(QString id)
{
    co_return co_await del(QStringLiteral("/docs/") + pathSegment(id));
}

QCoro::Task<QString> Api::googleConnectUrl()
{
    const QJsonObject body{{QStringLiteral("app"), 1}};
    // Only the "url" string of the reply is returned.
    co_return stringMember(co_await post(QStringLiteral("/google/connect"), body), QStringLiteral("url"));
}

QCoro::Task<QJsonValue> Api::docShares(QString docId)
{
    co_return co_await get(QStringLiteral("/docs/") + pathSegment(docId) + QStringLiteral("/shares"));
}

QCoro::Task<QJsonValue> Api::addDocShares(QString docId, QString emails)
{
    const QJsonObject body{{QStringLiteral("emails"), emails}};
    // The emails text is sent exactly as given; nothing here splits or checks it.
    co_return co_await post(QStringLiteral("/docs/") + pathSegment(docId) + QStringLiteral("/shares"), body);
}

QCoro::Task<QJsonValue> Api::removeDocShare(QString docId, QString memberId)
{
    // Both ids are encoded as separate path segments.
    co_return co_await del(
        QStringLiteral("/docs/") + pathSegment(docId) + QStringLiteral("/shares/") + pathSegment(memberId));
}

} // namespace quillory::app
