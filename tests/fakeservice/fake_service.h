#pragma once
// In-memory stand-in for the Quillory service, served over real HTTP/1.1 on
// 127.0.0.1 (cpp-httplib, its own worker threads). Every public method is
// thread-safe and may be called from a test thread or the Qt main thread while
// requests are in flight.
//
// Routes: every endpoint of the service below /api (sign-in family, account,
// events, sessions with upload and live chunks, home, tasks, storage, push,
// organisation approval, documents with shares and the Drive connection,
// notifications, search, users), plus GET /api/auth/desktop?cb=<lumevro:...>
// (302 to cb?token=<fresh token of the desktop user>), /api/auth/microsoft and
// the media addresses it hands out (/media/audio|tts|docs/..., no token needed).
// Failures are {"error":"<code>"}: 401 "unauthorized" without a known bearer
// token, 400 "missing_fields" (or a specific code) for bad bodies, 404
// "not_found" for unknown ids or paths.
//
// Typical test:
//   quillory::fake::FakeService svc;          // fresh, empty, already listening
//   auto user = svc.addUser("a@b.c", "secret1");
//   QString token = svc.issueToken(user);
//   svc.script("POST", "/api/sessions/*/upload/part", Step::stall());
//   ... client talks to svc.origin() ...
//   QVERIFY(svc.waitForRequestsOnLoop(1));
//   auto req = svc.requests().last();
//   QNetworkAccessManager::clearConnectionCache() before the service goes away,
//   or stop() waits about 5 s for idle keep-alive connections.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>

namespace quillory::fake {

// One part of a multipart/form-data body, in the order it was sent.
struct MultipartPart {
    QString name; // form field name
    QString fileName; // empty for plain fields (raw header value, unescaped quotes)
    QByteArray contentType;
    QByteArray bytes;
    QByteArray rawHeaders; // the part's header block as sent
};

// One request as the service received it.
struct RecordedRequest {
    QByteArray method;
    QByteArray path; // raw, still percent-encoded, without the query
    QByteArray query; // raw text after '?', empty when none
    QList<QPair<QByteArray, QByteArray>> headers; // names and values as sent (order not kept)
    QByteArray body; // full body (partial for a cut upload; may be capped, see setMaxLoggedBody)
    qint64 bodySize = 0; // bytes actually received
    QList<MultipartPart> parts; // parsed when the body is multipart/form-data
    bool cut = false; // a scripted cut dropped this request's connection

    bool hasHeader(const QByteArray &name) const; // case-insensitive
    QByteArray header(const QByteArray &name) const; // first value or empty
    QString decodedPath() const; // percent-decoded
    QString queryValue(const QString &key) const; // form-decoded ('+' is a blank)
    QList<QPair<QString, QString>> queryItems() const; // form-decoded, in order
    QJsonObject json() const; // body as object, {} if not one
    QJsonValue jsonValue() const; // body as any JSON value
};

// A scripted behaviour for the next request of one route.
struct Step {
    enum class Kind { Reply, Delay, Stall, CutReply, CutUpload, Commit, Drop, Stream, Announce };
    Kind kind = Kind::Reply;
    int status = 200;
    QByteArray body; // Reply: body sent as is (JSON content type)
    int ms = 0; // Delay
    qint64 bytes = -1; // CutUpload: bytes read before the cut (-1: half); Commit: bytes kept

    // Answer with this status and body instead of the route's own answer.
    static Step reply(int status, const QByteArray &body);
    // Body {"error":code}; e.g. Step::error(409, "not_recording") or
    // Step::error(404, "not_found") on "/api/sessions/*/chunks". (The chunk route
    // also answers not_recording by itself once the session is not RECORDING.)
    static Step error(int status, const QString &code);
    // Wait, then answer normally.
    static Step delay(int ms);
    // Hold the request unanswered until releaseStalls() (then answer normally),
    // the client disconnects, or the service stops.
    static Step stall();
    // Send the status line, headers and half of the route's reply, then close.
    static Step cutReply();
    // Read this many body bytes (-1: half of Content-Length), then drop the connection.
    // Qt silently resends such a request up to 3 times; those immediate resends
    // (same method and target, nothing else in between) are cut as well, so the
    // log holds up to 4 entries with `cut` set for one client call.
    static Step cutUpload(qint64 afterBytes = -1);
    // Upload part route only: keep only the first n bytes of this part.
    static Step commit(qint64 n);
    // Read the whole request, then close its connection without answering.
    // A copy sent again is answered normally (and logged), so that a silent
    // resend shows.
    static Step drop();
    // Answer 200 with a chunked body of `chunkBytes` bytes every `everyMs`
    // that never ends, until the client goes.
    static Step stream(int chunkBytes, int everyMs);
    // Answer 200 announcing a body of `length` bytes, send 1 KiB of it, then
    // hold the connection until the client goes.
    static Step announce(qint64 length);
};

struct UploadedChunk {
    int idx = 0;
    QString start; // the `start` field as sent
    QByteArray bytes;
    QString fileName;
    QByteArray contentType;
};

class FakeService {
public:
    // Starts listening on 127.0.0.1 with an OS-chosen port; check isListening().
    FakeService();
    // host/port for the stand-in program; port 0 = OS-chosen.
    FakeService(const QString &host, int port);
    ~FakeService(); // stops the server, releasing every stall
    FakeService(const FakeService &) = delete;
    FakeService &operator=(const FakeService &) = delete;

    bool isListening() const;
    int port() const;
    QUrl origin() const; // e.g. http://127.0.0.1:40123 (the client's QUILLORY_ORIGIN)
    QString apiUrl(const QString &path) const; // origin + "/api" + path
    void stop(); // idempotent

    // --- request log ---------------------------------------------------------
    QList<RecordedRequest> requests() const; // copy, in arrival order
    // Requests whose method matches (empty or "*" = any) and whose path matches
    // the pattern (see script()).
    QList<RecordedRequest> requests(const QByteArray &method, const QString &pathPattern) const;
    int requestCount() const;
    void clearLog();
    // Blocks the calling thread until at least n requests were logged in total
    // (or, with a pattern, n matching ones). Do not call on the thread whose event
    // loop must run for the client to send; use the OnLoop variant there.
    bool waitForRequests(int n, int timeoutMs = 20000) const;
    bool waitForRequests(const QByteArray &method, const QString &pathPattern, int n, int timeoutMs = 20000) const;
    // Same, but keeps the calling thread's Qt event loop running while waiting.
    bool waitForRequestsOnLoop(int n, int timeoutMs = 20000) const;
    bool waitForRequestsOnLoop(
        const QByteArray &method, const QString &pathPattern, int n, int timeoutMs = 20000) const;
    // Bodies longer than this are logged truncated (bodySize stays exact); -1 = no cap.
    void setMaxLoggedBody(qint64 bytes);

    // --- scripting -------------------------------------------------------------
    // Pattern: a path like "/api/sessions/*/upload/part"; "*" (or ":name") matches
    // one path segment, "**" at the end matches the rest. Method "" or "*" = any.
    // Steps of one route are consumed in the order they were added.
    void script(const QByteArray &method, const QString &pathPattern, const Step &step);
    void failNext(const QByteArray &method, const QString &pathPattern, int n, int status,
        const QString &code = QStringLiteral("server_error"));
    void clearScripts();
    int pendingScripts() const;
    void releaseStalls(); // answers every stalled request normally
    int stalledCount() const;

    // --- seeding and inspection ----------------------------------------------
    // Returns the new user's id. role "OWNER" makes an organisation owner; org may be {}.
    QString addUser(const QString &email, const QString &password, const QString &name = QString(),
        const QString &role = QStringLiteral("MEMBER"), const QJsonObject &org = QJsonObject());
    QString issueToken(const QString &userId); // a fresh valid bearer token
    void revokeToken(const QString &token);
    QString userIdForToken(const QString &token) const; // empty when unknown
    QString userIdForEmail(const QString &email) const; // empty when unknown
    QJsonObject user(const QString &userId) const; // the user record
    // key: "name", "email", "password", "role", "org", "pending" (awaits approval), "disabled".
    void setUserField(const QString &userId, const QString &key, const QJsonValue &value);
    void setAuthConfig(const QJsonObject &config); // reply of GET /api/auth/config
    // Sign-in codes: the code the next register/forgot verification must quote.
    void setVerificationCode(const QString &code); // default "123456"
    // The user that GET /api/auth/desktop hands a token for; default: the first user.
    void setDesktopUser(const QString &userId);

    // Records: ids are generated when absent; the stored record is returned.
    QJsonObject addEvent(const QJsonObject &event);
    QJsonObject addSession(const QString &eventId, const QJsonObject &session);
    void setSessionDetail(const QString &sessionId, const QJsonArray &segments, const QJsonValue &summary,
        const QJsonValue &audioUrl = QJsonValue());
    // The detail's audioExpiredAt (an ISO time; null: the audio is kept).
    void setAudioExpiredAt(const QString &sessionId, const QJsonValue &at);
    // Every read of the session's detail appends one segment, as while it is
    // recorded on another device.
    void setGrowOnRead(const QString &sessionId, bool grow);
    // Merge fields into a stored record (e.g. {"status":"RECORDING"}); false when unknown.
    bool setEventFields(const QString &eventId, const QJsonObject &fields);
    bool setSessionFields(const QString &sessionId, const QJsonObject &fields);
    QJsonObject addTask(const QJsonObject &task);
    QJsonObject addDoc(const QJsonObject &doc);
    QJsonObject addNotification(const QJsonObject &notification);
    QJsonObject addMember(const QJsonObject &member); // team member (users list)
    void setStorage(const QJsonObject &storage);
    void setHome(const QJsonObject &dashboard); // fixed dashboard reply; {} = computed
    // The `google` value the Drive connection page returns with ("connected"
    // by default, which also connects; "" returns without one).
    void setGoogleResult(const QString &result);
    bool googleConnected() const;
    QJsonObject event(const QString &id) const;
    QJsonObject session(const QString &id) const;
    QJsonObject task(const QString &id) const;
    QJsonArray events() const;
    QJsonArray sessions() const;
    QJsonArray tasks() const;
    QJsonArray docs() const;
    QJsonArray notifications() const;

    // Upload state of a session: the committed bytes, byte for byte (empty when
    // keepUploadBytes is off), their count, and their SHA-256 (empty when a
    // resent range overwrote bytes while keepUploadBytes is off).
    QByteArray committedBytes(const QString &sessionId) const;
    qint64 committedSize(const QString &sessionId) const;
    QByteArray committedSha256(const QString &sessionId) const;
    // Off: parts are hashed and counted but not kept (large uploads, the stand-in).
    void setKeepUploadBytes(bool keep);
    bool uploadCompleted(const QString &sessionId) const;
    // Live chunks of a session in arrival order.
    QList<UploadedChunk> chunks(const QString &sessionId) const;

    // Moves the jobs started through the routes (finish, upload complete,
    // resummarize) one step on: QUEUED -> TRANSCRIBING -> SUMMARIZING -> DONE
    // with a generated transcript (unless chunks gave one) and summary. Seeded
    // sessions keep their state. The stand-in calls this from its timer; tests
    // call it when they want.
    void advanceSessions();
    // Moves one session a step on by itself after every `reads` reads of it
    // (a sessions list of its event or its own detail), whatever started it;
    // 0 stops that. Lets a page see a session being worked on without a timer.
    void advanceAfterReads(const QString &sessionId, int reads);
    // An event summary asked for from now on is ready only at the n-th
    // sessions list of its event after the request (0, the default: at once).
    void delaySummaries(int sessionsRequests);

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// Seeds the demo account of the stand-in (demo@quillory.local) with events,
// sessions, tasks, documents, notifications, team and storage. Returns the user id.
QString seedDemo(FakeService &service, const QString &password);
// Two finished sessions of event `eventId` on the build's spoken recording:
// one whose transcript matches its sentences, and one of 2,000 segments.
void seedSpokenSessions(FakeService &service, const QString &eventId);
// Sessions in the states the session page tells apart (a recording on
// another device, failures by reason, a partial result, expired audio).
void seedSessionStates(FakeService &service);
// Members without an account, so that the demo organisation has 23.
void seedTeamMembers(FakeService &service);
// A personal account without a password (browser sign-in only). Returns its id.
QString seedPersonalAccount(FakeService &service);
// Events of the demo account for the event page's other variants: a single
// meeting the service is still working on, and an ended event.
void seedEventPages(FakeService &service);

} // namespace quillory::fake
