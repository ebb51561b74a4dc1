#pragma once

#include "email_code_flow.h"

#include <QQmlEngine>
#include <QString>

#include <qcoro/qcoroqmltask.h>
#include <qcoro/qcorotask.h>

namespace quillory::app {

// State of the two-step password reset: e-mail, then code and new password.
// A reset that yields a session opens the main shell; one that says the
// account waits for approval replaces this screen with the pending screen.
class ForgotScreenState : public EmailCodeFlow {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString newPassword MEMBER m_newPassword NOTIFY newPasswordChanged)

public:
    explicit ForgotScreenState(QObject *parent = nullptr);

    QString subtitle() const override;

    Q_INVOKABLE QCoro::QmlTask sendCode();
    Q_INVOKABLE QCoro::QmlTask reset();
    QCoro::Task<> sendCodeTask();
    QCoro::Task<> resetTask();

signals:
    void newPasswordChanged();

private:
    QString m_newPassword;
};

} // namespace quillory::app
