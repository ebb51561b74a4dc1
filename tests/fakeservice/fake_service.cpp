// Public face of the fake service: lifecycle, request log and scripting.
#include "fake_impl.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <chrono>

namespace quillory::fake {

// Port 0 lets the OS pick a free port on loopback; read it back with port() once isListening() is
// true.
FakeService::FakeService()
    : FakeService(QStringLiteral("127.0.0.1"), 0)
{
}

FakeService::FakeService(const QString &host, int port)
    : d(std::make_unique<Impl>(this, host, port))
{
}

FakeService::~FakeService()
{
    // Stopping runs while Impl is still alive, before the unique_ptr member destroys it.
    d->stop();
}

bool FakeService::isListening() const
{
    // boundPort stays -1 until the server has bound, so this is false both before binding and when
    // binding failed.
    return d->boundPort > 0;
}

int FakeService::port() const
{
    return d->boundPort;
}

QUrl FakeService::origin() const
{
    QUrl u;
    u.setScheme(QStringLiteral("http"));
    u.setHost(d->host);
    // With boundPort still -1, QUrl treats the port as unset, so the origin then carries no port.
    u.setPort(d->boundPort);
    return u;
}

QString FakeService::apiUrl(const QString &path) const
{
    return origin().toString() + QStringLiteral("/api") + path;
}

void FakeService::stop()
{
    d->stop();
}

// --- log -----------------------------------------------------------------------

QList<RecordedRequest> FakeService::requests() const
{
    std::lock_guard lock(d->m);
    return d->log;
}

QList<RecordedRequest> FakeService::requests(const QByteArray &method, const QString &pathPattern) const
{
    // The pattern is split before locking, so m is held only for the scan of the log.
    const QStringList pattern = splitPattern(pathPattern);
    std::lock_guard lock(d->m);
    QList<RecordedRequest> out;
    for (const auto &r : d->log) {
        if (d->logMatches(r, method, pattern))
            out << r;
    }
    return out;
}

int FakeService::requestCount() const
{
    std::lock_guard lock(d->m);
    return d->log.size();
}

void FakeService::clearLog()
{
    std::lock_guard lock(d->m);
    d->log.clear();
}

bool FakeService::waitForRequests(int n, int timeoutMs) const
{
    return waitForRequests(QByteArray(), QStringLiteral("/**"), n, timeoutMs);
}

bool FakeService::waitForRequests(const QByteArray &method, const QString &pathPattern, int n, int timeoutMs) const
{
    const QStringList pattern = splitPattern(pathPattern);
    std::unique_lock lock(d->m);
    // The predicate is checked first and again on every wakeup, spurious ones included; at
    // timeout, wait_for returns its last result.
    return d->cv.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] { return d->countMatching(method, pattern) >= n; });
}

bool FakeService::waitForRequestsOnLoop(int n, int timeoutMs) const
{
    return waitForRequestsOnLoop(QByteArray(), QStringLiteral("/**"), n, timeoutMs);
}

bool FakeService::waitForRequestsOnLoop(
    const QByteArray &method, const QString &pathPattern, int n, int timeoutMs) const
{
    const QStringList pattern = splitPattern(pathPattern);
    // One deadline for the whole loop, so repeated short waits never extend the total time past
    // timeoutMs.
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        {
            std::unique_lock lock(d->m);
            if (d->countMatching(method, pattern) >= n)
                return true;
            // The count is checked before expiry, so a target already reached still returns true
            // when timeoutMs is 0.
            if (deadline.hasExpired())
                return false;
            // Short waits keep the caller's event loop turning.
            d->cv.wait_for(lock, std::chrono::milliseconds(5));
            // A second check before the lock is dropped catches requests logged during the 5 ms
            // wait without another event-loop pass.
            if (d->countMatching(method, pattern) >= n)
                return true;
        }
        // Events run with m released; m is a plain std::mutex, so a slot calling back into this
        // object would otherwise deadlock.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

void FakeService::setMaxLoggedBody(qint64 bytes)
{
    std::lock_guard lock(d->m);
    d->maxLoggedBody = bytes;
}

// --- scripting -------------------------------------------------------------------

void FakeService::script(const QByteArray &method, const QString &pathPattern, const Step &step)
{
    std::lock_guard lock(d->m);
    d->scripts.append(ScriptEntry{method, splitPattern(pathPattern), step});
}

void FakeService::failNext(const QByteArray &method, const QString &pathPattern, int n, int status, const QString &code)
{
    // Each step is added under its own lock, so a request may arrive between them; n of 0 or less
    // adds nothing.
    for (int i = 0; i < n; ++i)
        script(method, pathPattern, Step::error(status, code));
}

void FakeService::clearScripts()
{
    std::lock_guard lock(d->m);
    d->scripts.clear();
}

int FakeService::pendingScripts() const
{
    std::lock_guard lock(d->m);
    return d->scripts.size();
}

void FakeService::releaseStalls()
{
    {
        std::lock_guard lock(d->m);
        ++d->releaseGeneration;
    }
    // The counter is bumped under the lock, but the notify comes after the lock is released, so
    // woken threads do not block on m straight away.
    d->cv.notify_all();
}

int FakeService::stalledCount() const
{
    std::lock_guard lock(d->m);
    return d->stalls;
}

// --- upload inspection ---------------------------------------------------------------

QByteArray FakeService::committedBytes(const QString &sessionId) const
{
    std::lock_guard lock(d->m);
    // value() returns a default SessionData for an unknown id, so this gives empty bytes rather
    // than failing.
    return d->sessionData.value(sessionId).committed;
}

qint64 FakeService::committedSize(const QString &sessionId) const
{
    std::lock_guard lock(d->m);
    return d->sessionData.value(sessionId).committedSize;
}

QByteArray FakeService::committedSha256(const QString &sessionId) const
{
    std::lock_guard lock(d->m);
    const SessionData data = d->sessionData.value(sessionId);
    // When bytes are kept, the digest is computed from them directly, so hashValid plays no part
    // in this case.
    if (d->keepUploads)
        return QCryptographicHash::hash(data.committed, QCryptographicHash::Sha256);
    // An unknown session has no hash object, so it also gives an empty result here.
    if (!data.hashValid || !data.hash)
        return {};
    return data.hash->result();
}

void FakeService::setKeepUploadBytes(bool keep)
{
    std::lock_guard lock(d->m);
    d->keepUploads = keep;
}

bool FakeService::uploadCompleted(const QString &sessionId) const
{
    std::lock_guard lock(d->m);
    return d->sessionData.value(sessionId).completed;
}

QList<UploadedChunk> FakeService::chunks(const QString &sessionId) const
{
    std::lock_guard lock(d->m);
    return d->sessionData.value(sessionId).chunks;
}

} // namespace quillory::fake
