// Sign-in family and account endpoints.
#include "api.h"

#include <QPointer>

namespace quillory::app {

namespace {
bool isTrue(const QJsonValue &reply, const QString &key)
{
    return reply.toObject().value(key).toBool(false);
}
} // namespace

QCoro::Task<void> Api::login(QString email, QString password)
{
    const QJsonObject body{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
    const QJsonValue reply = co_await send(json("POST", QStringLiteral("/auth/login"), body, Family::SignIn));
    co_await adoptSession(reply);
}

QCoro::Task<QJsonValue> Api::registerStart(QString name, QString email, QString password, QString orgName, QString type)
{
    const QJsonObject body{{QStringLiteral("name"), name}, {QStringLiteral("email"), email},
        {QStringLiteral("password"), password}, {QStringLiteral("type"), type}, {QStringLiteral("orgName"), orgName}};
    co_return co_await send(json("POST", QStringLiteral("/auth/register/start"), body, Family::SignIn));
}

QCoro::Task<Api::RegisterResult> Api::registerVerify(QString email, QString code)
{
    const QJsonObject body{{QStringLiteral("email"), email}, {QStringLiteral("code"), code}};
    const QJsonValue reply = co_await send(json("POST", QStringLiteral("/auth/register/verify"), body, Family::SignIn));
    if (isTrue(reply, QStringLiteral("pending"))) {
        RegisterResult result;
        const QJsonValue org = reply.toObject().value(QStringLiteral("org"));
        if (org.isString())
            result.org = org.toString();
        result.orgPending = isTrue(reply, QStringLiteral("orgPending"));
        co_return result;
    }
    co_await adoptSession(reply);
    co_return RegisterResult{true, std::nullopt, false};
}

QCoro::Task<QJsonValue> Api::forgotStart(QString email)
{
    const QJsonObject body{{QStringLiteral("email"), email}};
    co_return co_await send(json("POST", QStringLiteral("/auth/forgot/start"), body, Family::SignIn));
}

QCoro::Task<bool> Api::forgotVerify(QString email, QString code, QString newPassword)
{
    const QJsonObject body{
        {QStringLiteral("email"), email}, {QStringLiteral("code"), code}, {QStringLiteral("newPassword"), newPassword}};
    const QJsonValue reply = co_await send(json("POST", QStringLiteral("/auth/forgot/verify"), body, Family::SignIn));
    if (isTrue(reply, QStringLiteral("pending")))
        co_return false;
    co_await adoptSession(reply);
    co_return true;
}

QCoro::Task<QJsonObject> Api::socialLogin(QString idToken)
{
    const QJsonObject body{{QStringLiteral("idToken"), idToken}};
    const QJsonValue reply = co_await send(json("POST", QStringLiteral("/auth/firebase"), body, Family::SignIn));
    const QJsonValue token = reply.toObject().value(QStringLiteral("token"));
    if (!token.isNull() && !token.isUndefined())
        co_await adoptSession(reply);
    co_return reply.toObject();
}

QCoro::Task<QJsonValue> Api::authConfig()
{
    Call call;
    call.verb = "GET";
    call.path = QStringLiteral("/auth/config");
    call.family = Family::Bare;
    co_return co_await send(std::move(call));
}

QCoro::Task<void> Api::updateProfile(QString name)
{
    QPointer<Api> self(this);
    const QJsonObject body{{QStringLiteral("name"), name}};
    const QJsonValue reply = co_await patch(QStringLiteral("/auth/profile"), body);
    const QJsonObject user = objectMember(reply, QStringLiteral("user"));
    if (!self)
        co_return;
    setState(m_token, user);
    co_await save();
}

QCoro::Task<void> Api::changePassword(QString currentPassword, QString newPassword)
{
    const QJsonObject body{
        {QStringLiteral("currentPassword"), currentPassword}, {QStringLiteral("newPassword"), newPassword}};
    const QJsonValue reply = co_await post(QStringLiteral("/auth/change-password"), body);
    co_await adoptSession(reply);
}

QCoro::Task<void> Api::deleteAccount(QJsonObject body)
{
    co_await send(json("DELETE", QStringLiteral("/auth/account"), body));
    co_await logout();
}

} // namespace quillory::app
