// The HTTP side: receives every request through catch-all handlers, records it,
// applies the scripted step and runs the matching route.
#include "fake_impl.h"

#include <httplib.h>

#include <QRandomGenerator>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace quillory::fake {

namespace {

// The header under which the pre-routing handler keeps the original multipart Content-Type.
// handle() puts it back into the recorded headers and leaves the stash header itself out.
constexpr const char *kMultipartStash = "X-Quillory-Fake-Multipart";

// Gives the host-order port for IPv4 and IPv6 and -1 for any other family, so other descriptors
// match no port of 0 or above.
int portOf(const sockaddr_storage &a)
{
    if (a.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in &>(a).sin_port);
    if (a.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 &>(a).sin6_port);
    return -1;
}

// httplib hands handlers no socket; find the connection's descriptor by its
// port pair, so that a scripted cut can drop exactly that connection. A port
// pair identifies one live loopback connection, and a live one cannot be closed
// under us because its worker thread is the caller.
QList<int> findSockets(int localPort, int remotePort)
{
    QList<int> found;
    DIR *dir = opendir("/proc/self/fd");
    if (!dir)
        return found;
    while (dirent *e = readdir(dir)) {
        char *end = nullptr;
        // Entries whose names are not wholly numeric, such as "." and "..", are skipped.
        const long fd = std::strtol(e->d_name, &end, 10);
        if (end == e->d_name || *end != '\0')
            continue;
        sockaddr_storage local{}, peer{};
        socklen_t ll = sizeof local, pl = sizeof peer;
        // getsockname fails on descriptors that are not sockets, so those are skipped.
        if (getsockname(int(fd), reinterpret_cast<sockaddr *>(&local), &ll) != 0 || portOf(local) != localPort)
            continue;
        // A listening socket has no peer, so getpeername drops it and only connections remain.
        if (getpeername(int(fd), reinterpret_cast<sockaddr *>(&peer), &pl) != 0)
            continue;
        // A negative remote port matches every connection on the local port; stop() uses this.
        if (remotePort < 0 || portOf(peer) == remotePort)
            found << int(fd);
    }
    closedir(dir);
    return found;
}

void cutSocket(int fd)
{
    linger l{1, 0}; // the close that follows sends a reset, not a graceful end
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    // Shutting down both directions wakes any read or write blocked on the socket. The descriptor
    // stays open for its owner to close.
    shutdown(fd, SHUT_RDWR);
}

void cutConnection(const httplib::Request &req)
{
    for (int fd : findSockets(req.local_port, req.remote_port))
        cutSocket(fd);
}

// Reports the client gone when its socket can no longer be found, or when a non-blocking peek
// reads 0 bytes (an orderly close) or fails with anything other than would-block. The peek leaves
// pending bytes in place, so a waiting byte counts as still connected.
bool clientGone(const httplib::Request &req)
{
    const QList<int> fds = findSockets(req.local_port, req.remote_port);
    if (fds.isEmpty())
        return true;
    char c;
    const ssize_t n = recv(fds.first(), &c, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// These keys are not headers sent by the client and are left out of the recorded headers.
bool isHttplibHeader(const std::string &key)
{
    return key == "REMOTE_ADDR" || key == "REMOTE_PORT" || key == "LOCAL_ADDR" || key == "LOCAL_PORT";
}

} // namespace

FakeService::Impl::Impl(FakeService *q, const QString &host, int port)
    : q(q)
    , svr(std::make_unique<httplib::Server>())
    , host(host)
{
    // The route groups register before the catch-all handlers below. dispatch() tries routes in
    // this order and uses the first that matches.
    addAuthRoutes(*this);
    addUploadRoutes(*this);
    addEventRoutes(*this);
    addSessionRoutes(*this);
    addTaskRoutes(*this);
    addDocRoutes(*this);
    addMiscRoutes(*this);
    addShareRoutes(*this);
    addPeopleRoutes(*this);
    addMediaRoutes(*this);
    addSearchRoute(*this);

    // Enough workers for many stalled requests plus normal traffic.
    svr->new_task_queue = [] { return new httplib::ThreadPool(32); };

    // Route multipart bodies past httplib's own parser (it loses part order and
    // the raw bytes): hide the type until the handler has read the body itself.
    svr->set_pre_routing_handler([](const httplib::Request &creq, httplib::Response &) {
        // The handler receives a const request; the headers are changed in place so that the
        // Content-Type swap is in effect when the body is read.
        auto &req = const_cast<httplib::Request &>(creq);
        auto it = req.headers.find("Content-Type");
        if (it != req.headers.end()
            && QByteArray::fromStdString(it->second).trimmed().toLower().startsWith("multipart/")) {
            const std::string original = it->second;
            req.headers.erase(it);
            req.headers.emplace("Content-Type", "application/octet-stream");
            req.headers.emplace(kMultipartStash, original);
        }
        // Unhandled lets normal routing go on to the catch-all handlers.
        return httplib::Server::HandlerResponse::Unhandled;
    });

    // Every path goes to handle(). Methods that carry a body get the content reader, so handle()
    // reads the body itself.
    auto plain = [this](const httplib::Request &req, httplib::Response &res) { handle(req, res, nullptr); };
    auto reading = [this](const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader) {
        handle(req, res, &reader);
    };
    const std::string any = ".*";
    svr->Get(any, plain);
    svr->Delete(any, plain);
    svr->Options(any, plain);
    svr->Post(any, reading);
    svr->Put(any, reading);
    svr->Patch(any, reading);
    svr->Delete(any, reading);

    const std::string h = host.toStdString();
    // Port 0 asks for any free port. A failed bind leaves boundPort at or below zero, and then no
    // thread starts.
    boundPort = port == 0 ? svr->bind_to_any_port(h) : (svr->bind_to_port(h, port) ? port : -1);
    if (boundPort > 0) {
        // The accept loop runs on its own thread; stop() joins it.
        thread = std::thread([this] { svr->listen_after_bind(); });
        // stop() is a no-op until the accept loop runs; don't hand out a server
        // that a quick destruction could leave hanging in accept().
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Polls every 1 ms for up to 10 seconds.
        while (!svr->is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

FakeService::Impl::~Impl()
{
    // Stopping in the destructor ends the accept loop and any handlers still waiting before the
    // members go away.
    stop();
}

void FakeService::Impl::stop()
{
    {
        std::lock_guard lock(m);
        // The flag makes a second stop() return at once.
        if (stopped)
            return;
        stopped = true;
    }
    // Wakes every handler waiting on cv (delays, stalls, streams) so that each sees `stopped` and
    // ends.
    cv.notify_all();
    if (thread.joinable()) {
        svr->stop();
        // Idle keep-alive connections would hold the workers for their read
        // time-out; end them now.
        for (int fd : findSockets(boundPort, -1))
            shutdown(fd, SHUT_RDWR);
        // Joined only after the connections are shut, so the workers are not held by idle reads.
        thread.join();
    }
}

void FakeService::Impl::route(const char *method, const QString &pattern, Handler h, bool auth)
{
    // The pattern is split once here; dispatch matches it against the decoded path segments.
    routes.append(Route{QByteArray(method), splitPattern(pattern), auth, std::move(h)});
}

QString FakeService::Impl::newId(const char *prefix)
{
    // Ids count up from one value shared by all prefixes: with the counter at 4, newId("ev") gives
    // "ev_5".
    return QString::fromLatin1(prefix) + QLatin1Char('_') + QString::number(++counter);
}

QString FakeService::Impl::newToken(const QString &userId)
{
    QByteArray raw(24, Qt::Uninitialized);
    // Fills 24 bytes as six 32-bit values, so the token is "qt_" followed by 48 hex digits, mapped
    // to the user in `tokens`.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(raw.data()), raw.size() / 4);
    const QString token = QStringLiteral("qt_") + QString::fromLatin1(raw.toHex());
    tokens.insert(token, userId);
    return token;
}

bool FakeService::Impl::logMatches(const RecordedRequest &r, const QByteArray &method, const QStringList &pattern) const
{
    // An empty method or "*" matches any method; otherwise it must equal the recorded one exactly.
    if (!method.isEmpty() && method != "*" && method != r.method)
        return false;
    return matchPattern(pattern, decodedSegments(r.path), nullptr);
}

int FakeService::Impl::countMatching(const QByteArray &method, const QStringList &pattern) const
{
    int n = 0;
    for (const auto &r : log)
        n += logMatches(r, method, pattern) ? 1 : 0;
    return n;
}

void FakeService::Impl::handle(
    const httplib::Request &req, httplib::Response &res, const httplib::ContentReader *reader)
{
    RecordedRequest rec;
    rec.method = QByteArray::fromStdString(req.method);
    const QByteArray target = QByteArray::fromStdString(req.target);
    // Only the first '?' splits path from query, so a query may itself contain '?'.
    const int q = target.indexOf('?');
    rec.path = q < 0 ? target : target.left(q);
    rec.query = q < 0 ? QByteArray() : target.mid(q + 1);
    const QByteArray multipartType = QByteArray::fromStdString(req.get_header_value(kMultipartStash));
    for (const auto &[key, value] : req.headers) {
        if (isHttplibHeader(key) || key == kMultipartStash)
            continue;
        const QByteArray k = QByteArray::fromStdString(key);
        const bool restore = !multipartType.isEmpty() && k.compare("Content-Type", Qt::CaseInsensitive) == 0;
        rec.headers.append({k, restore ? multipartType : QByteArray::fromStdString(value)});
    }
    const QStringList segments = decodedSegments(rec.path);

    // The first pending step of a matching route is consumed by this request.
    std::optional<Step> step;
    {
        std::lock_guard lock(m);
        // Scripts are searched in order, so the earliest matching entry wins and is removed.
        for (int i = 0; i < scripts.size(); ++i) {
            const ScriptEntry &s = scripts[i];
            if ((s.method.isEmpty() || s.method == "*" || s.method == rec.method)
                && matchPattern(s.pattern, segments, nullptr)) {
                step = s.step;
                scripts.removeAt(i);
                break;
            }
        }
        // Qt resends a request at once, on a new connection, when its connection
        // dropped while the body was still being written (up to 3 times). Those
        // resends are cut too, so that the drop reaches the client.
        const QByteArray key = rec.method + ' ' + target;
        const auto now = std::chrono::steady_clock::now();
        // After a CutUpload step, up to three following unscripted requests with the same method
        // and target, each within 3 seconds of the last request, are cut after the same byte
        // count. Any other request disarms this, and so does a scripted step that is not a cut.
        if (!step && resendCutsLeft > 0 && key == resendKey && now < resendUntil) {
            step = Step::cutUpload(resendCutBytes);
            --resendCutsLeft;
        } else if (step && step->kind == Step::Kind::CutUpload) {
            resendKey = key;
            resendCutsLeft = 3;
            resendCutBytes = step->bytes;
        } else {
            resendCutsLeft = 0;
        }
        // The window is renewed on every request, so it measures the gap since the previous
        // request.
        resendUntil = now + std::chrono::seconds(3);
    }
    const bool cutUpload = step && step->kind == Step::Kind::CutUpload;
    // Marks in the log that this request got no full reply.
    rec.cut = cutUpload || (step && (step->kind == Step::Kind::CutReply || step->kind == Step::Kind::Drop));

    if (reader) {
        qint64 limit = -1;
        if (cutUpload) {
            // With no byte count, half the announced length is read: a Content-Length of 1000 cuts
            // after 500 bytes.
            limit = step->bytes >= 0 ? step->bytes : qint64(req.get_header_value<uint64_t>("Content-Length") / 2);
        }
        (*reader)([&](const char *data, size_t n) {
            if (limit >= 0) {
                const qint64 room = limit - qint64(rec.body.size());
                rec.body.append(data, int(qMin<qint64>(room, qint64(n))));
                // Returning false stops the read once the body reaches the limit; the last chunk
                // is trimmed to the room left.
                return qint64(rec.body.size()) < limit;
            }
            rec.body.append(data, int(n));
            return true;
        });
    }
    // The size is taken before any log truncation, so it still tells the full received length.
    rec.bodySize = rec.body.size();
    if (!multipartType.isEmpty())
        rec.parts = parseMultipart(multipartType, rec.body);

    RecordedRequest logged = rec;
    const bool stalling = !cutUpload && step && step->kind == Step::Kind::Stall;
    quint64 arrivalGeneration = 0;
    {
        std::lock_guard lock(m);
        // Only the logged copy is truncated; `rec` keeps the whole body for dispatch.
        if (maxLoggedBody >= 0 && logged.body.size() > maxLoggedBody)
            logged.body.truncate(int(maxLoggedBody));
        log.append(logged);
        // A stall counts from the moment its request is seen, so a release
        // that follows the request's arrival always reaches it.
        arrivalGeneration = releaseGeneration;
        if (stalling)
            ++stalls;
    }
    // Wakes anyone waiting for the log or the stall count to change.
    cv.notify_all();

    // The partial body is already logged; the connection is reset and no reply is sent.
    if (cutUpload || (step && step->kind == Step::Kind::Drop)) {
        cutConnection(req);
        return;
    }
    // Sends a chunk of `bytes` '[' characters every `ms` milliseconds until the service stops or a
    // write fails.
    if (step && step->kind == Step::Kind::Stream) {
        const std::string chunk(size_t(step->bytes), '[');
        const int everyMs = step->ms;
        res.status = 200;
        // Not a compressible type: httplib would hold the bytes back in gzip.
        res.set_chunked_content_provider(
            "application/octet-stream", [this, chunk, everyMs](size_t, httplib::DataSink &sink) {
                if (everyMs > 0) {
                    std::unique_lock lock(m);
                    if (cv.wait_for(lock, std::chrono::milliseconds(everyMs), [this] { return stopped; }))
                        return false;
                }
                return sink.write(chunk.data(), chunk.size());
            });
        return;
    }
    if (step && step->kind == Step::Kind::Announce) {
        res.status = 200;
        res.set_content_provider(
            size_t(step->bytes), "application/octet-stream", [this](size_t offset, size_t, httplib::DataSink &sink) {
                // Only the first call writes anything, 1024 spaces. Later calls just wait 50 ms
                // while the sink stays writable, so the announced length is never reached until
                // stop or disconnect.
                if (offset == 0)
                    return sink.write(std::string(1024, ' ').data(), 1024);
                std::unique_lock lock(m);
                return !cv.wait_for(lock, std::chrono::milliseconds(50), [this] { return stopped; })
                    && sink.is_writable();
            });
        return;
    }
    // A scripted reply replaces the route entirely.
    if (step && step->kind == Step::Kind::Reply) {
        res.status = step->status;
        res.set_content(step->body.toStdString(), kJsonType);
        return;
    }
    if (step && step->kind == Step::Kind::Delay) {
        std::unique_lock lock(m);
        // A delay waits `ms` milliseconds, or less if the service stops, then the request goes on
        // to its route.
        cv.wait_for(lock, std::chrono::milliseconds(step->ms), [this] { return stopped; });
    }
    if (stalling) {
        std::unique_lock lock(m);
        const quint64 gen = arrivalGeneration;
        bool gone = false;
        // Waits until a release bumps the generation past the arrival value, the service stops, or
        // the client disconnects. The client is checked every 50 ms with the lock released,
        // because the check makes system calls.
        while (!stopped && releaseGeneration == gen) {
            cv.wait_for(lock, std::chrono::milliseconds(50));
            lock.unlock();
            gone = clientGone(req);
            lock.lock();
            if (gone)
                break;
        }
        // The stall count drops however the wait ended, and waiters are told.
        --stalls;
        const bool end = stopped || gone;
        lock.unlock();
        cv.notify_all();
        if (end) {
            // A stall ended by stop or disconnect gets no reply, only a reset.
            cutConnection(req);
            return;
        }
    }

    // Only a Commit step passes its byte count to the route as a commit limit; otherwise the limit
    // is -1.
    Reply reply = dispatch(rec, segments, step && step->kind == Step::Kind::Commit ? step->bytes : -1);
    res.status = reply.status;
    for (const auto &h : reply.headers)
        res.set_header(h.first.toStdString(), h.second.toStdString());
    if (step && step->kind == Step::Kind::CutReply) {
        // An empty reply becomes 64 spaces so there are bytes to cut: 32 are sent, then the
        // connection ends.
        const std::string body = reply.body.isEmpty() ? std::string(64, ' ') : reply.body.toStdString();
        res.set_content_provider(
            body.size(), reply.contentType.toStdString(), [body](size_t, size_t, httplib::DataSink &sink) {
                sink.write(body.data(), body.size() / 2);
                return false; // ends the connection mid-reply
            });
        return;
    }
    res.set_content(reply.body.toStdString(), reply.contentType.toStdString());
}

Reply FakeService::Impl::dispatch(const RecordedRequest &rec, const QStringList &segments, qint64 commitLimit)
{
    // The whole dispatch, the handler included, runs with `m` held.
    std::lock_guard lock(m);
    bool pathKnown = false;
    for (const Route &r : routes) {
        QStringList args;
        if (!matchPattern(r.pattern, segments, &args))
            continue;
        pathKnown = true;
        // A path that some route knows but with another method gives 405 rather than 404.
        if (r.method != rec.method)
            continue;
        Call call{rec, args, {}, false, {}, commitLimit};
        if (r.auth) {
            const QByteArray auth = rec.header("Authorization");
            // Only a "Bearer " header yields a token. An empty token, an unknown token or a
            // disabled user gives 401.
            const QString token = auth.startsWith("Bearer ") ? QString::fromUtf8(auth.mid(7).trimmed()) : QString();
            const QString uid = tokens.value(token);
            const UserRec *u = token.isEmpty() ? nullptr : userById(uid);
            if (!u || u->disabled)
                return fail(401, QStringLiteral("unauthorized"));
            call.userId = uid;
        }
        const QJsonValue v = rec.jsonValue();
        // A body that is not a JSON object leaves `body` empty and `bodyIsObject` false, so
        // handlers can tell such a body apart from an empty object.
        call.bodyIsObject = v.isObject();
        call.body = v.toObject();
        return r.handler(*this, call);
    }
    return pathKnown ? fail(405, QStringLiteral("method_not_allowed")) : notFound();
}

} // namespace quillory::fake
