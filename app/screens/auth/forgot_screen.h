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

// State of the two-step password reset: e-mail, then code and new password.
// A reset that yields a session opens the main shell; one that says the
// account waits for approval replaces this screen with the pending screen.
class ForgotScreenState : public EmailCodeFlow {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString newPassword MEMBER m_newPassword NOTIFY newPasswordChanged)

public:
    // The page's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit ForgotScreenState(QObject *parent = nullptr);
    explicit ForgotScreenState(AppServices &services, QObject *parent = nullptr);

    QString subtitle() const override;

    Q_INVOKABLE QCoro::QmlTask sendCode();
    Q_INVOKABLE QCoro::QmlTask reset();
    QCoro::Task<> sendCodeTask();
    QCoro::Task<> resetTask();

signals:
    void newPasswordChanged();

private:
    Api &m_api;
    Navigator &m_nav;
    QString m_newPassword;
};

} // namespace quillory::app
