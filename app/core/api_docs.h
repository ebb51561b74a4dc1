#pragma once

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace quillory::app {

class ApiTransport;

// Documents and who they are shared with (an empty eventId means none;
// audience: {everyone} | {emails}).
class ApiDocs {
public:
    // `transport` must outlive the area.
    explicit ApiDocs(ApiTransport &transport);

    QCoro::Task<QJsonArray> docs(QString eventId = {});
    QCoro::Task<QJsonValue> files(QString scope, QString text, int offset);
    QCoro::Task<QJsonValue> uploadDoc(QString eventId, QString filePath, QString fileName, QJsonObject audience = {});
    QCoro::Task<QJsonValue> importDoc(QString eventId, QString url, QJsonObject audience = {});
    QCoro::Task<QJsonValue> deleteDoc(QString id);
    QCoro::Task<QString> googleConnectUrl();
    QCoro::Task<QJsonValue> docShares(QString docId);
    QCoro::Task<QJsonValue> addDocShares(QString docId, QString emails);
    QCoro::Task<QJsonValue> removeDocShare(QString docId, QString memberId);

private:
    ApiTransport &m_transport;
};

} // namespace quillory::app
