#pragma once

#include "api_auth.h"
#include "api_docs.h"
#include "api_error.h"
#include "api_events.h"
#include "api_helpers.h"
#include "api_people.h"
#include "api_sessions.h"
#include "api_sign_in.h"
#include "api_tasks.h"
#include "api_transport.h"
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

namespace quillory::app {

class I18n;
class Prefs;

// The one client of the service, as QML and the screens see it: it owns the
// transport (addresses, headers, time-outs, error mapping) and the sign-in
// state (token in the secret store, user record in the preferences), and
// takes one method per endpoint from the areas it is made of. Every method
// runs on the main thread; failures are exceptions (ApiError,
// ApiReplyError, or others unchanged).
class Api : public QObject,
            public ApiAuth,
            public ApiEvents,
            public ApiSessions,
            public ApiTasks,
            public ApiDocs,
            public ApiPeople {
    Q_OBJECT
    QML_NAMED_ELEMENT(Api)
    QML_SINGLETON
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)
    Q_PROPERTY(QVariantMap user READ userMap NOTIFY userChanged)

public:
    using Progress = ApiSessions::Progress;
    using Family = ApiTransport::Family;

    // `prefs` (the user record), `language` (the requests' language) and
    // `clock` (time-outs, retry waits) must outlive the client.
    Api(QUrl origin, std::unique_ptr<SecretStore> secrets, Prefs &prefs, const I18n &language, Clock &clock,
        QObject *parent = nullptr);
    ~Api() override;

    // The QML singleton: the services' client (defined by the root).
    static Api *create(QQmlEngine *, QJSEngine *);

    QUrl origin() const { return m_transport->origin(); }

    // --- sign-in state ---
    QString token() const { return m_signIn->token(); }
    bool signedIn() const { return m_signIn->signedIn(); }
    // Empty when absent.
    QJsonObject user() const { return m_signIn->user(); }
    bool hasUser() const { return m_signIn->hasUser(); }
    bool keptSignInLikely() const { return m_signIn->keptSignInLikely(); }
    QVariantMap userMap() const { return user().toVariantMap(); }
    // Run after a 401 to an authenticated request has cleared the sign-in
    // state (memory, preferences and secret store).
    void setOnUnauthorized(std::function<void()> handler) { m_signIn->setOnUnauthorized(std::move(handler)); }
    // Loads the token (secret store) and user (preferences). A user without
    // a token is dropped; a malformed stored user is treated as absent.
    QCoro::Task<void> restore() { return m_signIn->restore(); }
    // Forgets token and user and removes both from the stores.
    QCoro::Task<void> logout() { return m_signIn->logout(); }

    // X-Timezone: the device's zone when readable, else the default setting.
    QString timeZone() const { return m_transport->timeZone(); }
    void setTimeZone(QString zone) { m_transport->setTimeZone(std::move(zone)); }
    // Reads the device's zone once (start-up); keeps the current value when
    // the system has none configured.
    void readDeviceTimeZone() { m_transport->readDeviceTimeZone(); }
    // The clock of every time-out and upload retry wait; nullptr (the
    // default) goes back to the one given at construction.
    void setClock(Clock *clock) { m_transport->setClock(clock); }

    // An address handed out by the service, made absolute: one that begins
    // with "http" unchanged, any other behind the origin (without "/api").
    Q_INVOKABLE QString absUrl(const QString &address) const { return m_transport->absUrl(address); }
    // An id as one encoded path segment, for paths given to the generic verbs.
    static QString seg(const QString &id) { return pathSegment(id); }

    // --- generic verbs: std family, 60 s, decoded reply (undefined = absent) ---
    QCoro::Task<QJsonValue> get(QString path) { return m_transport->get(std::move(path)); }
    QCoro::Task<QJsonValue> post(QString path, QJsonObject body = {})
    {
        return m_transport->post(std::move(path), std::move(body));
    }
    QCoro::Task<QJsonValue> put(QString path, QJsonObject body)
    {
        return m_transport->put(std::move(path), std::move(body));
    }
    QCoro::Task<QJsonValue> patch(QString path, QJsonObject body)
    {
        return m_transport->patch(std::move(path), std::move(body));
    }
    QCoro::Task<QJsonValue> del(QString path) { return m_transport->del(std::move(path)); }
    // Raw bytes of a GET; a 401 always signs out.
    QCoro::Task<QByteArray> bytes(QString path) { return m_transport->bytes(std::move(path)); }

signals:
    void signedInChanged();
    void userChanged();
    // The sign-in state reached the stores (internal hand-over between saves).
    void stateStored();

private:
    struct Parts;
    // The areas hold references to the parts, so they exist before them.
    Api(Parts parts, QObject *parent);

    std::unique_ptr<ApiSignIn> m_signIn;
    std::unique_ptr<ApiTransport> m_transport; // refers to m_signIn: destroyed first
};

} // namespace quillory::app
