// One part of a resumable upload, sent by PartTransfer instead of
// QtNetwork: the same headers, time-out and reply rules as every other
// request of the client.
#include "api_transport.h"

#include "api_error.h"
#include "api_request_headers.h"
#include "api_sign_in.h"
#include "app_log.h"
#include "upload_part_transfer.h"

#include <QCoro/QCoroSignal>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>

#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace quillory::app {

int ApiTransport::openPartWindow(const QString &filePath, qint64 offset, qint64 length)
{
    // O_CLOEXEC keeps the descriptor from passing to any process started later.
    const int fd = ::open(QFile::encodeName(filePath).constData(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // The file must cover the whole window. For example, offset 4 MiB with length 1 MiB needs at
    // least 5 MiB. A failed open, a failed fstat or a short file all end in the same error, and
    // the descriptor is closed first.
    if (fd < 0 || ::fstat(fd, &info) != 0 || info.st_size < offset + length) {
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error("the file to upload cannot be read");
    }
    return fd;
}

QCoro::Task<QJsonValue> ApiTransport::sendPart(
    QString path, int fd, qint64 offset, qint64 length, std::chrono::milliseconds timeout)
{
    PartTransfer::Request request;
    request.fd = fd;
    request.offset = offset;
    request.length = length;
    // The reply cap is Call's default, the same as for ordinary requests.
    request.maxReply = Call{}.maxReply;
    request.url = url(path);
    Response response;
    // The descriptor is owned from the call on, so it is closed here. settle then turns the status
    // 0 into ApiError "network".
    if (!m_origin.isValid() || !request.url.isValid()) {
        ::close(fd);
        co_return co_await settle(std::move(response), Family::Std);
    }
    // This fills response.sentToken, so that settle applies the 401 rule only to the token this
    // part actually carried.
    request.headers = requestHeaders(userAgent(), Family::Std, m_signIn, m_timeZone, lang(), response.sentToken);
    request.headers.emplaceBack("Content-Type", "application/octet-stream");
    auto transfer = std::make_unique<PartTransfer>(std::move(request));
    PartTransfer *raw = transfer.get();
    // A client that goes away takes its running part with it.
    const QMetaObject::Connection gone = connect(this, &QObject::destroyed, raw, [raw] { raw->abort(); });

    bool timedOut = false;
    Clock &timeClock = clock();
    // The timer is parented to the transfer and aborts it on expiry. timedOut then keeps the
    // status at 0.
    const Clock::TimerId timer = timeClock.singleShot(timeout.count(), raw, [&timedOut, raw] {
        timedOut = true;
        raw->abort();
    });
    QPointer<ApiTransport> self(this);
    raw->start();
    // start() can finish at once, and waiting only while the transfer is unfinished avoids
    // awaiting a finished signal that was already sent.
    if (!raw->isFinished()) {
        auto done = qCoro(raw, &PartTransfer::finished);
        co_await std::move(done);
    }
    timeClock.cancel(timer);
    // Once the transport is gone, the part counts as a network failure and no member is touched.
    if (!self)
        throw ApiError(0, QStringLiteral("network"));
    disconnect(gone);

    const QByteArray logged = path.section(u'?', 0, 0).toUtf8();
    const PartTransfer::Result &result = raw->result();
    // A timed-out or failed part leaves the status at 0, which settle throws as "network".
    if (timedOut)
        qCInfo(lcApi).noquote() << "POST" << logged << "timed out";
    else if (result.status == 0)
        qCInfo(lcApi).noquote() << "POST" << logged << "failed:" << result.failure;
    else {
        response.status = result.status;
        response.body = result.body;
        response.contentType = result.contentType;
        qCDebug(lcApi).noquote() << "POST" << logged << response.status;
    }
    co_return co_await settle(std::move(response), Family::Std);
}

} // namespace quillory::app
