#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QUrl>

#include <atomic>
#include <mutex>
#include <thread>

namespace quillory::app {

// One POST of a file window, sent by libcurl on a thread of its own with
// large reads straight from the file, so that a big upload part costs few
// system calls and no copies through the main thread. Same-origin redirects
// are followed with the same verb and body; any other one fails the
// transfer. `finished` fires once, on the thread that owns the object.
class PartTransfer : public QObject {
    Q_OBJECT

public:
    struct Request {
        QUrl url;
        QList<std::pair<QByteArray, QByteArray>> headers;
        int fd = -1; // owned by the transfer from construction on
        qint64 offset = 0;
        qint64 length = 0;
        qint64 maxReply = 0; // bytes; a longer reply fails the transfer
    };
    struct Result {
        int status = 0; // 0: no usable answer (network, refused redirect, abort, reply too large)
        QByteArray body;
        QByteArray contentType;
        QByteArray failure; // what went wrong when status is 0, for the log
    };

    explicit PartTransfer(Request request, QObject *parent = nullptr);
    // Aborts a running transfer and waits for its thread.
    ~PartTransfer() override;

    void start();
    // Ends the transfer as soon as possible; safe from any thread.
    void abort();
    bool isFinished() const { return m_finished; }
    const Result &result() const { return m_result; }

signals:
    void finished();

private:
    void run();
    // One request to `url`; the address of a redirect when the reply is one.
    QUrl perform(const QUrl &url);

    Request m_request;
    Result m_result;
    std::atomic<bool> m_aborted{false};
    std::mutex m_multiLock;
    void *m_multi = nullptr; // the running CURLM, woken by abort(); under m_multiLock
    std::thread m_thread;
    bool m_finished = false;
};

} // namespace quillory::app
