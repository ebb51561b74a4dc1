#pragma once

#include "api_error.h"
#include "api_helpers.h"
#include "app_services.h"
#include "clock.h"
#include "secrets.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QHttpMultiPart;
class QIODevice;

namespace quillory::app {

class MultipartForm;

// The one client of the service: addresses, headers, time-outs, error
// mapping, the sign-in state (token in the secret store, user record in the
// preferences) and one method per endpoint. Every method runs on the main
// thread; failures are exceptions (ApiError, ApiReplyError, or others
// unchanged).
class Api : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Api)
    QML_SINGLETON
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)
    Q_PROPERTY(QVariantMap user READ userMap NOTIFY userChanged)

public:
    using Progress = std::function<void(double)>;

    // Authentication of a request: Std carries Authorization (while signed
    // in), X-Timezone and X-Lang and a 401 signs out; SignIn carries only
    // Content-Type and never signs out; Bare carries none of these.
    enum class Family { Std, SignIn, Bare };

    struct RegisterResult {
        bool ok = false;
        std::optional<QString> org;
        bool orgPending = false;
    };

    Api(QUrl origin, std::unique_ptr<SecretStore> secrets, QObject *parent = nullptr);
    ~Api() override;

    // The QML singleton: the services' client.
    static Api *create(QQmlEngine *, QJSEngine *);

    QUrl origin() const { return m_origin; }

    // --- sign-in state ---
    QString token() const { return m_token.value_or(QString()); }
    bool signedIn() const { return m_token.has_value(); }
    // Empty when absent.
    QJsonObject user() const { return m_user.value_or(QJsonObject()); }
    bool hasUser() const { return m_user.has_value(); }
    QVariantMap userMap() const { return user().toVariantMap(); }
    // Run after a 401 to an authenticated request has cleared the sign-in
    // state (memory, preferences and secret store).
    void setOnUnauthorized(std::function<void()> handler) { m_onUnauthorized = std::move(handler); }

    // Loads the token (secret store) and user (preferences). A user without
    // a token is dropped; a malformed stored user is treated as absent.
    QCoro::Task<void> restore();
    // Forgets token and user and removes both from the stores.
    QCoro::Task<void> logout();
    // Adopts `token` in memory, then takes the user record from /auth/me and
    // stores both; on failure the token stays in memory, nothing is stored.
    QCoro::Task<void> useToken(QString token);

    // X-Timezone: the device's zone when readable, else the default setting.
    QString timeZone() const { return m_timeZone; }
    void setTimeZone(QString zone) { m_timeZone = std::move(zone); }
    // Reads the device's zone once (start-up); keeps the current value when
    // the system has none configured.
    void readDeviceTimeZone();

    // The clock of every time-out and upload retry wait; nullptr (the
    // default) follows the services' clock.
    void setClock(Clock *clock) { m_clock = clock; }

    // An address handed out by the service, made absolute: one that begins
    // with "http" unchanged, any other behind the origin (without "/api").
    Q_INVOKABLE QString absUrl(const QString &address) const;
    // An id as one encoded path segment, for paths given to the generic verbs.
    static QString seg(const QString &id) { return pathSegment(id); }

    // --- generic verbs: std family, 60 s, decoded reply (undefined = absent) ---
    QCoro::Task<QJsonValue> get(QString path);
    QCoro::Task<QJsonValue> post(QString path, QJsonObject body = {});
    QCoro::Task<QJsonValue> put(QString path, QJsonObject body);
    QCoro::Task<QJsonValue> patch(QString path, QJsonObject body);
    QCoro::Task<QJsonValue> del(QString path);
    // Raw bytes of a GET; a 401 always signs out.
    QCoro::Task<QByteArray> bytes(QString path);

    // --- sign-in family ---
    QCoro::Task<void> login(QString email, QString password);
    QCoro::Task<QJsonValue> registerStart(QString name, QString email, QString password, QString orgName, QString type);
    QCoro::Task<RegisterResult> registerVerify(QString email, QString code);
    QCoro::Task<QJsonValue> forgotStart(QString email);
    // false while the account awaits approval.
    QCoro::Task<bool> forgotVerify(QString email, QString code, QString newPassword);
    QCoro::Task<QJsonObject> socialLogin(QString idToken);
    QCoro::Task<QJsonValue> authConfig();

    // --- account ---
    QCoro::Task<void> updateProfile(QString name);
    QCoro::Task<void> changePassword(QString currentPassword, QString newPassword);
    // `body`: {password} or {confirm: own e-mail}; signs out on success.
    QCoro::Task<void> deleteAccount(QJsonObject body);

    // --- events ---
    QCoro::Task<QJsonArray> events();
    QCoro::Task<QJsonObject> createEvent(QJsonObject fields);
    QCoro::Task<QJsonObject> updateEvent(QString id, QJsonObject fields);
    QCoro::Task<QJsonValue> deleteEvent(QString id);
    QCoro::Task<QJsonValue> sessions(QString eventId);
    QCoro::Task<QJsonObject> startLive(QString eventId, QJsonObject fields);
    QCoro::Task<QJsonObject> createSession(QString eventId, QJsonObject fields);
    QCoro::Task<QJsonValue> summarizeEvent(QString eventId);
    QCoro::Task<QJsonValue> endEvent(QString eventId);
    QCoro::Task<QJsonValue> reopenEvent(QString eventId);
    QCoro::Task<QJsonValue> parseEventText(QString text);
    QCoro::Task<QJsonValue> parseEventVoice(QString filePath);
    QCoro::Task<QJsonValue> eventMembers(QString eventId);
    QCoro::Task<QJsonValue> addEventMembers(QString eventId, QString emails);
    QCoro::Task<QJsonValue> removeEventMember(QString eventId, QString memberId);

    // --- sessions ---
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

    // --- home and tasks (an empty eventId means none) ---
    QCoro::Task<QJsonValue> home();
    QCoro::Task<QJsonArray> tasks(QString eventId = {});
    QCoro::Task<QJsonValue> taskPage(
        int page, int pageSize, QString who, QString status, QString sort, QString direction, QString eventId = {});
    QCoro::Task<qint64> createTasks(QString eventId, QString source, QJsonArray items, QString sessionId = {});
    QCoro::Task<QJsonObject> updateTask(QString id, QJsonObject fields);
    QCoro::Task<QJsonValue> deleteTask(QString id);
    QCoro::Task<QJsonValue> taskCatalog(QString eventId);
    QCoro::Task<QJsonValue> taskMembers();
    QCoro::Task<QJsonValue> storage();
    QCoro::Task<QJsonValue> pushRegister(QString pushToken, QString lang);
    QCoro::Task<QJsonValue> pushUnregister(QString pushToken);
    QCoro::Task<QJsonValue> pushTest();
    QCoro::Task<QJsonValue> approveMember(QString memberId);

    // --- documents (an empty eventId means none; audience: {everyone} | {emails}) ---
    QCoro::Task<QJsonArray> docs(QString eventId = {});
    QCoro::Task<QJsonValue> files(QString scope, QString text, int offset);
    QCoro::Task<QJsonValue> uploadDoc(QString eventId, QString filePath, QString fileName, QJsonObject audience = {});
    QCoro::Task<QJsonValue> importDoc(QString eventId, QString url, QJsonObject audience = {});
    QCoro::Task<QJsonValue> deleteDoc(QString id);
    QCoro::Task<QString> googleConnectUrl();
    QCoro::Task<QJsonValue> docShares(QString docId);
    QCoro::Task<QJsonValue> addDocShares(QString docId, QString emails);
    QCoro::Task<QJsonValue> removeDocShare(QString docId, QString memberId);

    // --- notifications, search, users ---
    QCoro::Task<QJsonValue> notifications();
    QCoro::Task<qint64> unreadCount();
    // Sends only {all: true} when `all`, else only {ids}.
    QCoro::Task<QJsonValue> readNotifs(bool all, QStringList ids = {});
    QCoro::Task<QJsonValue> deleteNotif(QString id);
    QCoro::Task<QJsonArray> search(QString text);
    QCoro::Task<QJsonValue> usersPage(int page, int pageSize, QString sort, QString direction);
    QCoro::Task<QJsonArray> suggestUsers(QString text);
    QCoro::Task<QJsonValue> createUser(QJsonObject fields);
    QCoro::Task<QJsonValue> deleteUser(QString id);

signals:
    void signedInChanged();
    void userChanged();
    // The sign-in state reached the stores (internal hand-over between saves).
    void stateStored();

private:
    struct Call {
        QByteArray verb;
        QString path; // below /api, query included and already encoded
        Family family = Family::Std;
        std::chrono::milliseconds timeout = std::chrono::seconds(60);
        qint64 maxReply = 32 * 1024 * 1024; // bytes; a longer reply is a network failure
        QByteArray contentType;
        QByteArray body;
        bool hasBody = false;
        QHttpMultiPart *multipart = nullptr; // owned by the call once set
        QIODevice *device = nullptr; // owned by the call once set
    };
    struct Response {
        int status = 0; // 0: no response (network failure or time-out)
        QByteArray body;
        QByteArray contentType;
        QString sentToken; // the token the request carried ("" for none)
    };
    static Call json(QByteArray verb, QString path, const QJsonObject &body, Family family = Family::Std);
    static Call form(QString path, MultipartForm &form, std::chrono::milliseconds timeout);

    QUrl url(const QString &path) const;
    // Starts the request and waits for its end or its time-out (then aborts).
    QCoro::Task<Response> transmit(Call call);
    // transmit + the reply rules: 2xx -> decoded body; a 401 to a std call
    // that carried the current token signs out; else ApiError.
    QCoro::Task<QJsonValue> send(Call call);
    // The reply rules of send, for a response that came by another way.
    QCoro::Task<QJsonValue> settle(Response response, Family family);
    static const QByteArray &userAgent();
    QCoro::Task<void> signOutAfter401(const QString &sentToken);
    // Adopts a sign-in reply: its token (text, required) and user record.
    QCoro::Task<void> adoptSession(const QJsonValue &reply);
    QCoro::Task<void> save();
    void setState(std::optional<QString> token, std::optional<QJsonObject> user);
    Clock &clock() const { return m_clock ? *m_clock : services().clock(); }

    // A descriptor of the file for [offset, offset + length); throws when the
    // file cannot be read that far.
    static int openPartWindow(const QString &filePath, qint64 offset, qint64 length);
    // One part from `fd` (owned from the call on) through PartTransfer, with
    // the std family's headers and send's reply rules.
    QCoro::Task<QJsonValue> sendPart(
        QString path, int fd, qint64 offset, qint64 length, std::chrono::milliseconds timeout);
    QCoro::Task<QJsonObject> sendParts(QJsonObject session, QString filePath, qint64 size, Progress progress);
    // The offset the service reports for a session, when it names a valid one.
    QCoro::Task<std::optional<qint64>> probeOffset(QString sessionId, qint64 size);

    QUrl m_origin;
    std::unique_ptr<SecretStore> m_secrets;
    QNetworkAccessManager *m_net;
    std::optional<QString> m_token;
    std::optional<QJsonObject> m_user;
    std::function<void()> m_onUnauthorized;
    QString m_timeZone;
    Clock *m_clock = nullptr;
    quint64 m_saveWanted = 0; // generations of the sign-in state to store
    quint64 m_saveDone = 0;
    bool m_saving = false;
};

} // namespace quillory::app
