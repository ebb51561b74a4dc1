/*
 * Plain GETs for addresses the service hands out, through one network manager that lives for the
 * process. Both get and download build their request with plainRequest, so each transfer skips the
 * HTTP cache and ends after two minutes without progress. Each reply sits in a ReplyPtr, so it is
 * handed to deleteLater on every path out of the coroutine. get returns the whole body with the
 * status; download writes the body to a file as it arrives and keeps the file only on full
 * success.
 */
#include "media_fetch.h"

#include "app_log.h"

#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <QCoroNetworkReply>

#include <memory>

namespace quillory::app {
namespace {
// Files can be large and slow; a stalled transfer still ends.
constexpr int kTransferTimeoutMs = 120000;

struct ReplyDeleter {
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

QNetworkRequest plainRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return request;
}

// A reply with no HTTP response has no status attribute, and toInt of that empty value gives 0.
int statusOf(QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}
} // namespace

QNetworkAccessManager &MediaFetch::net()
{
    static auto *manager = new QNetworkAccessManager; // lives as long as the process
    return *manager;
}

QCoro::Task<MediaFetch::Reply> MediaFetch::get(QUrl url)
{
    ReplyPtr reply(net().get(plainRequest(url)));
    QNetworkReply *raw = reply.get();
    co_await raw;
    Reply out;
    out.status = statusOf(raw);
    out.body = raw->readAll();
    qCInfo(lcMedia) << "GET" << url.path() << out.status;
    co_return out;
}

QCoro::Task<bool> MediaFetch::download(QUrl url, QString path)
{
    // The open below uses NewOnly, which fails on an existing file, so an old file is removed
    // first.
    QFile::remove(path);
    auto file = std::make_unique<QFile>(path);
    // Made owner-only from the start, never widened after the fact.
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qCWarning(lcMedia) << "cannot write the download:" << file->errorString();
        co_return false;
    }
    ReplyPtr reply(net().get(plainRequest(url)));
    QNetworkReply *raw = reply.get();
    QFile *out = file.get();
    bool writeFailed = false;
    // Chunks are drained on each readyRead so a large file is not held in memory; a body with a
    // status other than 200 is read and dropped.
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, out, &writeFailed] {
        const QByteArray chunk = raw->readAll();
        if (!writeFailed && statusOf(raw) == 200 && out->write(chunk) != chunk.size())
            writeFailed = true;
    });
    co_await raw;
    const QByteArray rest = raw->readAll();
    const int status = statusOf(raw);
    if (status == 200 && !writeFailed && out->write(rest) != rest.size())
        writeFailed = true;
    const bool ok = status == 200 && raw->error() == QNetworkReply::NoError && !writeFailed && out->flush();
    // The handler holds pointers into this frame; disconnecting keeps it from running after the
    // coroutine has returned.
    raw->disconnect();
    file->close();
    qCInfo(lcMedia) << "download" << url.path() << status << (ok ? "ok" : "failed");
    if (!ok)
        QFile::remove(path);
    co_return ok;
}

} // namespace quillory::app
