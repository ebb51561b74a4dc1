/*
 * Wraps the sign-in and account endpoints over a shared transport and sign-in state. The sign-in
 * calls go out in the SignIn family, and the account and push calls go through the generic verbs.
 * A reply that carries a session is passed to the sign-in state's adopt. Where the service answers
 * pending, nothing is adopted and the caller learns this from the result. Both references are
 * held, not owned.
 */
#include "api_auth.h"

#include "api_helpers.h"
#include "api_sign_in.h"
#include "api_transport.h"

#include <QPointer>

namespace quillory::app {

ApiAuth::ApiAuth(ApiTransport &transport, ApiSignIn &signIn)
    : m_transport(transport)
    , m_signIn(signIn)
{
}

namespace {
// A missing key, a non-object reply or a non-boolean value all give false, so only a literal JSON
// true counts.
bool isTrue(const QJsonValue &reply, const QString &key)
{
    return reply.toObject().value(key).toBool(false);
}
} // namespace

QCoro::Task<void> ApiAuth::login(QString email, QString password)
{
    const QJsonObject body{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
    const QJsonValue reply = co_await m_transport.send(
        ApiTransport::json("POST", QStringLiteral("/auth/login"), body, ApiTransport::Family::SignIn));
    // Adopting comes after the send has returned, so a failed login throws before any sign-in
    // state changes.
    co_await m_signIn.adopt(reply);
}

QCoro::Task<QJsonValue> ApiAuth::registerStart(
    QString name, QString email, QString password, QString orgName, QString type)
{
    const QJsonObject body{{QStringLiteral("name"), name}, {QStringLiteral("email"), email},
        {QStringLiteral("password"), password}, {QStringLiteral("type"), type}, {QStringLiteral("orgName"), orgName}};
    co_return co_await m_transport.send(
        ApiTransport::json("POST", QStringLiteral("/auth/register/start"), body, ApiTransport::Family::SignIn));
}

QCoro::Task<ApiAuth::RegisterResult> ApiAuth::registerVerify(QString email, QString code)
{
    const QJsonObject body{{QStringLiteral("email"), email}, {QStringLiteral("code"), code}};
    const QJsonValue reply = co_await m_transport.send(
        ApiTransport::json("POST", QStringLiteral("/auth/register/verify"), body, ApiTransport::Family::SignIn));
    // A pending reply keeps ok false and gives the organisation name only when it is text, e.g.
    // {pending:true, org:"X", orgPending:true} gives {false, "X", true}.
    if (isTrue(reply, QStringLiteral("pending"))) {
        RegisterResult result;
        const QJsonValue org = reply.toObject().value(QStringLiteral("org"));
        if (org.isString())
            result.org = org.toString();
        result.orgPending = isTrue(reply, QStringLiteral("orgPending"));
        co_return result;
    }
    // Any other reply is taken as a signed-in session; adopt finishes before ok is reported as
    // true.
    co_await m_signIn.adopt(reply);
    co_return RegisterResult{true, std::nullopt, false};
}

QCoro::Task<QJsonValue> ApiAuth::forgotStart(QString email)
{
    const QJsonObject body{{QStringLiteral("email"), email}};
    co_return co_await m_transport.send(
        ApiTransport::json("POST", QStringLiteral("/auth/forgot/start"), body, ApiTransport::Family::SignIn));
}

QCoro::Task<bool> ApiAuth::forgotVerify(QString email, QString code, QString newPassword)
{
    const QJsonObject body{
        {QStringLiteral("email"), email}, {QStringLiteral("code"), code}, {QStringLiteral("newPassword"), newPassword}};
    const QJsonValue reply = co_await m_transport.send(
        ApiTransport::json("POST", QStringLiteral("/auth/forgot/verify"), body, ApiTransport::Family::SignIn));
    // A pending reply returns false without touching the sign-in state.
    if (isTrue(reply, QStringLiteral("pending")))
        co_return false;
    co_await m_signIn.adopt(reply);
    co_return true;
}

QCoro::Task<QJsonObject> ApiAuth::socialLogin(QString idToken)
{
    const QJsonObject body{{QStringLiteral("idToken"), idToken}};
    const QJsonValue reply = co_await m_transport.send(
        ApiTransport::json("POST", QStringLiteral("/auth/firebase"), body, ApiTransport::Family::SignIn));
    // The token is adopted only when it is present and not null; the whole reply object is
    // returned either way, so the caller can read its other members.
    const QJsonValue token = reply.toObject().value(QStringLiteral("token"));
    if (!token.isNull() && !token.isUndefined())
        co_await m_signIn.adopt(reply);
    co_return reply.toObject();
}

QCoro::Task<QJsonValue> ApiAuth::authConfig()
{
    // Built by hand rather than with json(): a GET with no body, in the Bare family.
    ApiTransport::Call call;
    call.verb = "GET";
    call.path = QStringLiteral("/auth/config");
    call.family = ApiTransport::Family::Bare;
    co_return co_await m_transport.send(std::move(call));
}

QCoro::Task<void> ApiAuth::useToken(QString token)
{
    // The guard lets the coroutine stop quietly when the sign-in object is destroyed while the
    // request is in flight.
    QPointer<ApiSignIn> alive(&m_signIn);
    // Held before the request is sent; if the request throws, the token stays held and nothing is
    // stored.
    m_signIn.holdToken(token);
    const QJsonValue reply = co_await m_transport.get(QStringLiteral("/auth/me"));
    if (!alive)
        co_return;
    const QJsonObject user = objectMember(reply, QStringLiteral("user"));
    co_await m_signIn.storeUser(user);
}

QCoro::Task<void> ApiAuth::updateProfile(QString name)
{
    QPointer<ApiSignIn> alive(&m_signIn);
    const QJsonObject body{{QStringLiteral("name"), name}};
    const QJsonValue reply = co_await m_transport.patch(QStringLiteral("/auth/profile"), body);
    // A reply without a user object throws ApiReplyError here, so nothing is stored.
    const QJsonObject user = objectMember(reply, QStringLiteral("user"));
    if (!alive)
        co_return;
    co_await m_signIn.storeUser(user);
}

QCoro::Task<void> ApiAuth::changePassword(QString currentPassword, QString newPassword)
{
    const QJsonObject body{
        {QStringLiteral("currentPassword"), currentPassword}, {QStringLiteral("newPassword"), newPassword}};
    const QJsonValue reply = co_await m_transport.post(QStringLiteral("/auth/change-password"), body);
    // The reply goes to adopt in the same way as a sign-in reply.
    co_await m_signIn.adopt(reply);
}

QCoro::Task<void> ApiAuth::deleteAccount(QJsonObject body)
{
    co_await m_transport.send(ApiTransport::json("DELETE", QStringLiteral("/auth/account"), body));
    // Logout runs only after the delete succeeded; a failed request throws first and leaves the
    // user signed in.
    co_await m_signIn.logout();
}

QCoro::Task<QJsonValue> ApiAuth::storage()
{
    co_return co_await m_transport.get(QStringLiteral("/m/storage"));
}

QCoro::Task<QJsonValue> ApiAuth::pushRegister(QString pushToken, QString lang)
{
    // The service only knows the "android" platform name for push tokens.
    const QJsonObject body{{QStringLiteral("token"), pushToken},
        {QStringLiteral("platform"), QStringLiteral("android")}, {QStringLiteral("lang"), lang}};
    co_return co_await m_transport.post(QStringLiteral("/m/push/register"), body);
}

QCoro::Task<QJsonValue> ApiAuth::pushUnregister(QString pushToken)
{
    const QJsonObject body{{QStringLiteral("token"), pushToken}};
    co_return co_await m_transport.post(QStringLiteral("/m/push/unregister"), body);
}

QCoro::Task<QJsonValue> ApiAuth::pushTest()
{
    co_return co_await m_transport.post(QStringLiteral("/m/push/test"));
}

} // namespace quillory::app
