// Resumable upload: a file goes up in parts whose position the service
// confirms; after a failure the service is asked how far it got.
#include "api_sessions.h"

#include "api_error.h"
#include "api_helpers.h"
#include "api_transport.h"
#include "app_log.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringDecoder>

#include <stdexcept>

using namespace std::chrono_literals;

namespace quillory::app {

namespace {
constexpr qint64 kPartSize = 41943040; // 40 MiB
constexpr int kMaxRetries = 5;

qint64 fileSize(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw std::runtime_error("the file to upload does not exist");
    return info.size();
}

// The probe's body as text by the character set its content type names
// (Latin-1 when none), then as JSON.
QJsonValue probeBody(const QByteArray &body, const QByteArray &contentType)
{
    QString text;
    const qsizetype at = contentType.toLower().indexOf("charset=");
    QByteArray charset = at < 0 ? QByteArray() : contentType.mid(at + 8).split(';').first().trimmed();
    charset.replace('"', "");
    QStringDecoder decoder(charset.isEmpty() ? "ISO-8859-1" : charset.constData());
    text = decoder.isValid() ? decoder.decode(body) : QString::fromLatin1(body);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    return error.error == QJsonParseError::NoError && doc.isObject() ? QJsonValue(doc.object()) : QJsonValue();
}
} // namespace

QCoro::Task<QJsonObject> ApiSessions::uploadChunked(
    QString eventId, QString filePath, QString fileName, QJsonObject fields, Progress progress)
{
    const qint64 size = fileSize(filePath);
    fields.insert(QStringLiteral("filename"), fileName);
    fields.insert(QStringLiteral("size"), size);
    const QJsonValue reply = co_await m_transport.post(
        QStringLiteral("/events/") + pathSegment(eventId) + QStringLiteral("/upload/init"), fields);
    co_return co_await sendParts(objectMember(reply, QStringLiteral("session")), filePath, size, std::move(progress));
}

QCoro::Task<QJsonObject> ApiSessions::uploadIntoSession(
    QString sessionId, QString filePath, QString fileName, Progress progress)
{
    const qint64 size = fileSize(filePath);
    const QJsonObject body{{QStringLiteral("filename"), fileName}, {QStringLiteral("size"), size}};
    const QJsonValue reply = co_await m_transport.post(sessionPath(sessionId, QStringLiteral("/upload/init")), body);
    co_return co_await sendParts(objectMember(reply, QStringLiteral("session")), filePath, size, std::move(progress));
}

QCoro::Task<QJsonObject> ApiSessions::sendParts(QJsonObject session, QString filePath, qint64 size, Progress progress)
{
    QPointer<ApiTransport> self(&m_transport);
    const QString id = stringMember(session, QStringLiteral("id"));
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open the file to upload: " + file.errorString().toStdString());

    qint64 offset = 0;
    int failures = 0;
    while (offset < size) {
        // Read afresh at the current offset. A file error is no failure of
        // the service: it ends the upload at once, without retries.
        const qint64 length = std::min({kPartSize, size - offset, file.size() - offset});
        if (length <= 0)
            throw std::runtime_error("the file became shorter during the upload");
        const int fd = ApiTransport::openPartWindow(filePath, offset, length);
        std::exception_ptr failure;
        QJsonValue reply;
        try {
            reply = co_await m_transport.sendPart(
                sessionPath(id, QStringLiteral("/upload/part?offset=%1").arg(offset)), fd, offset, length, 600s);
        } catch (const ApiError &error) {
            if (error.status() == 401)
                throw; // already signed out: no wait, no probe
            failure = std::current_exception();
        }
        // A client destroyed during the part ends the upload here.
        if (!self)
            throw ApiError(0, QStringLiteral("network"));
        if (!failure) {
            const auto next = wholeNumber(reply.toObject().value(QStringLiteral("offset")));
            if (!next || *next < 0 || *next > size)
                throw ApiReplyError("upload part reply names no valid offset");
            if (*next > offset) {
                offset = *next;
                failures = 0;
                if (progress)
                    progress(size > 0 ? double(offset) / double(size) : 1.0);
                continue;
            }
            // A service that never advances must not keep us here.
            failure = std::make_exception_ptr(ApiReplyError("upload part did not advance the offset"));
        }

        ++failures;
        if (failures > kMaxRetries)
            std::rethrow_exception(failure);
        // Computed and bound before the co_await: GCC 12 miscompiles a ?:
        // or a call through a std::function inside one.
        const qint64 waitMs = 2000 * failures;
        auto wait = m_transport.clock().sleep(waitMs);
        co_await std::move(wait);
        if (!self)
            throw ApiError(0, QStringLiteral("network"));
        if (const auto probed = co_await probeOffset(id, size))
            offset = *probed;
        if (!self)
            throw ApiError(0, QStringLiteral("network"));
        qCInfo(lcApi) << "upload part failed" << failures << "time(s) in a row; resuming at" << offset;
    }
    file.close();
    co_await m_transport.post(sessionPath(id, QStringLiteral("/upload/complete")));
    co_return session;
}

QCoro::Task<std::optional<qint64>> ApiSessions::probeOffset(QString sessionId, qint64 size)
{
    // Outside send: its failures are not mapped, not counted and never sign
    // out. It gets the usual time-out so that a lost reply cannot hang us.
    ApiTransport::Call call;
    call.verb = "POST";
    call.path = sessionPath(sessionId, QStringLiteral("/upload/part?offset=-1"));
    call.contentType = "application/octet-stream";
    call.body = QByteArray(1, '\0');
    call.hasBody = true;
    const ApiTransport::Response response = co_await m_transport.transmit(std::move(call));
    if (response.status == 0)
        co_return std::nullopt;
    const auto offset
        = wholeNumber(probeBody(response.body, response.contentType).toObject().value(QStringLiteral("offset")));
    if (!offset || *offset < 0 || *offset > size)
        co_return std::nullopt;
    co_return offset;
}

} // namespace quillory::app
