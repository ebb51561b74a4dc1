#pragma once
// Internals of FakeService shared by the route files. Everything here runs on
// the server's worker threads with Impl::m held, unless a comment says otherwise.

#include "fake_service.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonDocument>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
class ContentReader;
} // namespace httplib

namespace quillory::fake {

// With the charset named, httplib sends JSON as it is: it would otherwise
// brotli-compress every reply at its slowest level, which made each large
// reply take the stand-in hundreds of milliseconds.
inline constexpr char kJsonType[] = "application/json; charset=utf-8";

struct Reply {
    Reply(int status = 200, QByteArray body = {}, QByteArray contentType = kJsonType)
        : status(status)
        , body(std::move(body))
        , contentType(std::move(contentType))
    {
    }
    int status;
    QByteArray body;
    QByteArray contentType;
    QList<QPair<QByteArray, QByteArray>> headers;
};

Reply ok(const QJsonObject &obj);
Reply okEmpty();
Reply fail(int status, const QString &code);
Reply notFound();
Reply badRequest(const QString &code = QStringLiteral("missing_fields"));
Reply redirectTo(const QByteArray &location); // 302

// One routed call: the recorded request plus what the router worked out.
struct Call {
    const RecordedRequest &req;
    QStringList args; // decoded values of the pattern's ":x" segments
    QJsonObject body; // JSON object body ({} when none or not an object)
    bool bodyIsObject = false;
    QString userId; // signed-in user for authenticated routes
    qint64 commitLimit = -1; // Step::commit on the upload part route
};

using Handler = std::function<Reply(FakeService::Impl &, Call &)>;

struct Route {
    QByteArray method;
    QStringList pattern; // split segments
    bool auth = true;
    Handler handler;
};

struct ScriptEntry {
    QByteArray method;
    QStringList pattern;
    Step step;
};

struct UserRec {
    QString id, email, password, name, role;
    QJsonObject org;
    bool pending = false; // waiting for the organisation's approval
    bool disabled = false;
    QString createdAt;
    int failedLogins = 0;
};

struct SessionData {
    QJsonArray segments;
    QJsonValue summary = QJsonValue::Null;
    QJsonValue audioUrl = QJsonValue::Null;
    bool uploading = false;
    qint64 expectedSize = -1;
    QByteArray committed; // kept unless keepUploads is off
    qint64 committedSize = 0;
    std::shared_ptr<QCryptographicHash> hash; // SHA-256 of what was appended in order
    bool hashValid = true; // false once a resent range overwrote committed bytes
    bool completed = false;
    QList<UploadedChunk> chunks;
    QString ttsStatus; // "", "preparing", "ready"
    bool processing = false; // a job started here (finish, upload, resummarize) that advanceSessions moves on
    QJsonValue audioExpiredAt = QJsonValue::Null;
    bool growOnRead = false; // every read of the detail adds a segment (a recording elsewhere)
};

// Splits "/a/:b/*" into segments; matches a decoded path against them.
QStringList splitPattern(const QString &pattern);
bool matchPattern(const QStringList &pattern, const QStringList &segments, QStringList *args);
QStringList decodedSegments(const QByteArray &rawPath);
QByteArray percentDecode(const QByteArray &in, bool plusIsSpace);
QList<MultipartPart> parseMultipart(const QByteArray &contentType, const QByteArray &body);
QString nowIso(qint64 offsetSecs = 0);
// The build's spoken recording (AAC in MP4; empty when it could not be made)
// and its transcript segments.
const QByteArray &spokenRecording();
QJsonArray spokenSegments();

struct FakeService::Impl {
    Impl(FakeService *q, const QString &host, int port);
    ~Impl();

    void stop();
    // Worker threads, without m held.
    void handle(const httplib::Request &req, httplib::Response &res, const httplib::ContentReader *reader);
    Reply dispatch(const RecordedRequest &rec, const QStringList &segments, qint64 commitLimit);
    void route(const char *method, const QString &pattern, Handler h, bool auth = true);
    QString newId(const char *prefix);
    QString newToken(const QString &userId);
    bool logMatches(const RecordedRequest &r, const QByteArray &method, const QStringList &pattern) const;
    int countMatching(const QByteArray &method, const QStringList &pattern) const;

    // Record helpers (m held).
    QJsonObject userJson(const UserRec &u) const;
    UserRec *userById(const QString &id);
    UserRec *userByEmail(const QString &email);
    int indexOf(const QList<QJsonObject> &list, const QString &id) const;
    QJsonObject *eventById(const QString &id);
    QJsonObject *sessionById(const QString &id);
    QJsonObject eventWithCounts(const QJsonObject &e) const;
    void generateResult(QJsonObject &session, SessionData &data);
    // One step of QUEUED -> TRANSCRIBING -> SUMMARIZING -> DONE; false when
    // the session is not being worked on.
    bool stepSession(QJsonObject &session, SessionData &data);
    // A read of `session` for advanceAfterReads().
    void countRead(QJsonObject &session);
    // A sessions list of `eventId`: brings a delayed summary due now.
    void countSessionsList(const QString &eventId);

    FakeService *q;
    std::unique_ptr<httplib::Server> svr;
    std::thread thread;
    QString host;
    int boundPort = -1;
    bool stopped = false;

    mutable std::mutex m;
    mutable std::condition_variable cv;
    QList<RecordedRequest> log;
    qint64 maxLoggedBody = -1;
    bool keepUploads = true;
    QList<ScriptEntry> scripts;
    QByteArray resendKey; // last cut upload, to cut Qt's automatic resends too
    int resendCutsLeft = 0;
    qint64 resendCutBytes = -1;
    std::chrono::steady_clock::time_point resendUntil;
    int stalls = 0;
    quint64 releaseGeneration = 0;
    QList<Route> routes;
    quint64 counter = 0;

    // State.
    QList<UserRec> users;
    QHash<QString, QString> tokens; // token -> user id
    QJsonObject authConfig{{"forgot", true}, {"register", true}};
    QString verificationCode = QStringLiteral("123456");
    QString desktopUserId;
    struct PendingSignup {
        QString name, email, password, type, orgName;
    };
    QHash<QString, PendingSignup> signups; // by e-mail
    QHash<QString, QString> resets; // e-mail -> requested
    QList<QJsonObject> events;
    QList<QJsonObject> sessions;
    QHash<QString, SessionData> sessionData;
    QList<QJsonObject> tasks;
    QList<QJsonObject> docs;
    QHash<QString, QJsonArray> docShares; // doc id -> share members
    QHash<QString, QJsonArray> eventMembers; // event id -> share members
    QList<QJsonObject> notifications;
    QList<QJsonObject> members; // team members (users list)
    QJsonObject storage;
    QJsonObject home;
    QList<QJsonObject> pushTokens;
    QHash<QString, QByteArray> docBytes; // doc id -> uploaded file
    QHash<QString, int> advanceEvery; // session id -> reads per step
    QHash<QString, int> readsSinceStep;
    int summaryDelay = 0;
    struct PendingSummary {
        QJsonObject summary;
        int listsLeft = 0;
    };
    QHash<QString, PendingSummary> pendingSummaries; // by event id
    bool googleConnected = false;
    QString googleState;
    // What the Drive connection page reports back ("" for nothing).
    QString googleResult = QStringLiteral("connected");
};

// Route families, each in its own file.
void addAuthRoutes(FakeService::Impl &d);
void addUploadRoutes(FakeService::Impl &d);
void addEventRoutes(FakeService::Impl &d);
void addSessionRoutes(FakeService::Impl &d);
void addTaskRoutes(FakeService::Impl &d);
void addDocRoutes(FakeService::Impl &d);
void addMiscRoutes(FakeService::Impl &d);
void addShareRoutes(FakeService::Impl &d);
void addPeopleRoutes(FakeService::Impl &d);
void addMediaRoutes(FakeService::Impl &d);
void addSearchRoute(FakeService::Impl &d);

// Shared validation helpers of the route files.
bool hasTexts(const QJsonObject &o, std::initializer_list<const char *> keys);
bool isEmail(const QString &s);
bool readInt(const QString &text, int min, int *out);
QString ts(int secs);
QByteArray simplePdf(const QString &line); // "mm:ss" / "h:mm:ss"
void sortByKey(QList<QJsonObject> &list, const QString &key, bool asc);
// One page of a list: {items, total, totalPages, page}; a page past the end
// answers the last one, as the service does.
QJsonObject pageOf(const QList<QJsonObject> &list, int page, int pageSize);

} // namespace quillory::fake
