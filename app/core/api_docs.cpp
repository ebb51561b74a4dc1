/*
 * Wraps the document endpoints over a transport reference it does not own. Listings use the
 * generic GET. Uploads go out as multipart forms whose file part is read from the given path.
 * Imports send the audience object with the event id and address added. Uploads and imports carry
 * longer time-outs than the generic verbs.
 */
#include "api_docs.h"

#include "api_helpers.h"
#include "api_multipart.h"
#include "api_transport.h"

using namespace std::chrono_literals;

namespace quillory::app {

ApiDocs::ApiDocs(ApiTransport &transport)
    : m_transport(transport)
{
}

QCoro::Task<QJsonArray> ApiDocs::docs(QString eventId)
{
    // An empty eventId asks only for documents tied to no event; otherwise the id is
    // percent-encoded as the query value.
    const QString path = eventId.isEmpty() ? QStringLiteral("/docs?standalone=1")
                                           : QStringLiteral("/docs?eventId=") + queryValue(eventId);
    // Throws ApiReplyError when the reply has no items list.
    co_return arrayMember(co_await m_transport.get(path), QStringLiteral("items"));
}

QCoro::Task<QJsonValue> ApiDocs::files(QString scope, QString text, int offset)
{
    // Each call asks for a page of 50 from offset, e.g. offset=100&limit=50, with scope and text
    // percent-encoded.
    const QString params = queryString({{QStringLiteral("scope"), scope}, {QStringLiteral("q"), text},
        {QStringLiteral("offset"), QString::number(offset)}, {QStringLiteral("limit"), QStringLiteral("50")}});
    co_return co_await m_transport.get(QStringLiteral("/docs/files?") + params);
}

QCoro::Task<QJsonValue> ApiDocs::uploadDoc(QString eventId, QString filePath, QString fileName, QJsonObject audience)
{
    MultipartForm body;
    if (!eventId.isEmpty())
        body.field(QStringLiteral("eventId"), eventId);
    // everyone is sent as "1" when true and as an empty field otherwise, and emails is sent as an
    // empty field when it is absent or not text.
    body.field(QStringLiteral("everyone"),
            audience.value(QStringLiteral("everyone")).toBool(false) ? QStringLiteral("1") : QString())
        .field(QStringLiteral("emails"), audience.value(QStringLiteral("emails")).toString())
        .file(QStringLiteral("file"), fileName, mimeOf(fileName), filePath);
    // Ten minutes for the whole upload.
    co_return co_await m_transport.send(ApiTransport::form(QStringLiteral("/docs/upload"), body, 600s));
}

QCoro::Task<QJsonValue> ApiDocs::importDoc(QString eventId, QString url, QJsonObject audience)
{
    // The audience members are copied as they are; eventId and url overwrite any members of the
    // same name.
    QJsonObject body = audience;
    if (!eventId.isEmpty())
        body.insert(QStringLiteral("eventId"), eventId);
    body.insert(QStringLiteral("url"), url);
    ApiTransport::Call call = ApiTransport::json("POST", QStringLiteral("/docs/import"), body);
    // Four minutes, longer than the generic verbs' 60 s.
    call.timeout = 240s;
    co_return co_await m_transport.send(std::move(call));
}

QCoro::Task<QJsonValue> ApiDocs::deleteDoc(QString id)
{
    co_return co_await m_transport.del(QStringLiteral("/docs/") + pathSegment(id));
}

QCoro::Task<QString> ApiDocs::googleConnectUrl()
{
    const QJsonObject body{{QStringLiteral("app"), 1}};
    co_return stringMember(co_await m_transport.post(QStringLiteral("/google/connect"), body), QStringLiteral("url"));
}

QCoro::Task<QJsonValue> ApiDocs::docShares(QString docId)
{
    co_return co_await m_transport.get(QStringLiteral("/docs/") + pathSegment(docId) + QStringLiteral("/shares"));
}

QCoro::Task<QJsonValue> ApiDocs::addDocShares(QString docId, QString emails)
{
    const QJsonObject body{{QStringLiteral("emails"), emails}};
    co_return co_await m_transport.post(
        QStringLiteral("/docs/") + pathSegment(docId) + QStringLiteral("/shares"), body);
}

QCoro::Task<QJsonValue> ApiDocs::removeDocShare(QString docId, QString memberId)
{
    co_return co_await m_transport.del(
        QStringLiteral("/docs/") + pathSegment(docId) + QStringLiteral("/shares/") + pathSegment(memberId));
}

} // namespace quillory::app
