#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace quillory::app {

class ApiSignIn;
class ApiTransport;

// Signing in and out, the account, and this device's push registration.
class ApiAuth {
public:
    struct RegisterResult {
        bool ok = false;
        std::optional<QString> org;
        bool orgPending = false;
    };

    // Both must outlive the area.
    ApiAuth(ApiTransport &transport, ApiSignIn &signIn);

    // --- sign-in family ---
    QCoro::Task<void> login(QString email, QString password);
    QCoro::Task<QJsonValue> registerStart(QString name, QString email, QString password, QString orgName, QString type);
    QCoro::Task<RegisterResult> registerVerify(QString email, QString code);
    QCoro::Task<QJsonValue> forgotStart(QString email);
    // false while the account awaits approval.
    QCoro::Task<bool> forgotVerify(QString email, QString code, QString newPassword);
    QCoro::Task<QJsonObject> socialLogin(QString idToken);
    QCoro::Task<QJsonValue> authConfig();
    // Adopts `token` in memory, then takes the user record from /auth/me and
    // stores both; on failure the token stays in memory, nothing is stored.
    QCoro::Task<void> useToken(QString token);

    // --- account ---
    QCoro::Task<void> updateProfile(QString name);
    QCoro::Task<void> changePassword(QString currentPassword, QString newPassword);
    // `body`: {password} or {confirm: own e-mail}; signs out on success.
    QCoro::Task<void> deleteAccount(QJsonObject body);
    QCoro::Task<QJsonValue> storage();
    QCoro::Task<QJsonValue> pushRegister(QString pushToken, QString lang);
    QCoro::Task<QJsonValue> pushUnregister(QString pushToken);
    QCoro::Task<QJsonValue> pushTest();

private:
    ApiTransport &m_transport;
    ApiSignIn &m_signIn;
};

} // namespace quillory::app
