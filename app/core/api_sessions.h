#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

namespace quillory::app {

class ApiTransport;

// One session: its record, live chunks, questions, summary, speech and
// export, and the resumable upload of a recorded file.
class ApiSessions {
public:
    using Progress = std::function<void(double)>;

    // `transport` must outlive the area.
    explicit ApiSessions(ApiTransport &transport);

    QCoro::Task<QJsonValue> session(QString id);
    QCoro::Task<QJsonObject> updateSession(QString id, QJsonObject fields);
    QCoro::Task<QJsonValue> deleteSession(QString id);
    QCoro::Task<QJsonObject> startSession(QString id);
    QCoro::Task<QJsonValue> finish(QString id, qint64 durationSec);
    // One live chunk file; any 2xx is success.
    QCoro::Task<void> chunk(QString sessionId, int idx, qint64 startSec, QString path);
    QCoro::Task<QJsonValue> ask(QString id, QString question);
    QCoro::Task<QJsonValue> resummarize(QString id, std::optional<QString> style);
    QCoro::Task<QJsonValue> toggleTodo(QString id, int position, bool done);
    QCoro::Task<QJsonValue> ttsStart(QString id);
    QCoro::Task<QJsonValue> ttsState(QString id);
    QCoro::Task<QByteArray> sessionPdf(QString id);

    // --- resumable upload: the session record of the init reply ---
    QCoro::Task<QJsonObject> uploadChunked(
        QString eventId, QString filePath, QString fileName, QJsonObject fields, Progress progress = {});
    QCoro::Task<QJsonObject> uploadIntoSession(
        QString sessionId, QString filePath, QString fileName, Progress progress = {});

private:
    // "/sessions/<id>" + rest.
    static QString sessionPath(const QString &id, const QString &rest = {});
    QCoro::Task<QJsonObject> sendParts(QJsonObject session, QString filePath, qint64 size, Progress progress);
    // The offset the service reports for a session, when it names a valid one.
    QCoro::Task<std::optional<qint64>> probeOffset(QString sessionId, qint64 size);

    ApiTransport &m_transport;
};

} // namespace quillory::app
