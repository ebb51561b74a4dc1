#pragma once

#include "email_code_flow.h"

#include <QQmlEngine>
#include <QString>

#include <qcoro/qcoroqmltask.h>
#include <qcoro/qcorotask.h>

namespace quillory::app {

class Api;
class AppServices;
class Navigator;

// State of the two-step registration: details, then the six-digit code sent
// by e-mail. A verified account signs in at once (main shell); one that
// waits for approval replaces this screen with the pending screen.
class RegisterScreenState : public EmailCodeFlow {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name MEMBER m_name NOTIFY nameChanged)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY passwordChanged)
    Q_PROPERTY(QString orgName MEMBER m_orgName NOTIFY orgNameChanged)
    // "personal" or "org".
    Q_PROPERTY(QString accountType READ accountType WRITE setAccountType NOTIFY accountTypeChanged)

public:
    // The page's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit RegisterScreenState(QObject *parent = nullptr);
    explicit RegisterScreenState(AppServices &services, QObject *parent = nullptr);

    QString accountType() const { return m_type; }
    void setAccountType(const QString &type);
    QString subtitle() const override;

    // Checks the details and asks for a code (also "resend").
    Q_INVOKABLE QCoro::QmlTask sendCode();
    Q_INVOKABLE QCoro::QmlTask verify();
    QCoro::Task<> sendCodeTask();
    QCoro::Task<> verifyTask();

signals:
    void nameChanged();
    void passwordChanged();
    void orgNameChanged();
    void accountTypeChanged();

private:
    Api &m_api;
    Navigator &m_nav;
    QString m_name;
    QString m_password;
    QString m_orgName;
    QString m_type = QStringLiteral("personal");
};

} // namespace quillory::app
