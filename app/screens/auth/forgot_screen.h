#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <qcoro/qcoroqmltask.h>
#include <qcoro/qcorotask.h>

namespace quillory::app {

// State of the two-step password reset: e-mail, then code and new password.
// A reset that yields a session opens the main shell; one that says the
// account waits for approval replaces this screen with the pending screen.
class ForgotScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email MEMBER m_email NOTIFY emailChanged)
    // Always digits only, at most six.
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(QString newPassword MEMBER m_newPassword NOTIFY newPasswordChanged)
    Q_PROPERTY(bool codeSent READ codeSent NOTIFY codeSentChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)

public:
    explicit ForgotScreenState(QObject *parent = nullptr);

    QString code() const { return m_code; }
    void setCode(const QString &code);
    bool codeSent() const { return m_codeSent; }
    QString errorText() const { return m_errorText; }
    QString subtitle() const;

    Q_INVOKABLE QCoro::QmlTask sendCode();
    Q_INVOKABLE QCoro::QmlTask reset();
    QCoro::Task<> sendCodeTask();
    QCoro::Task<> resetTask();

signals:
    void emailChanged();
    void codeChanged();
    void newPasswordChanged();
    void codeSentChanged();
    void errorTextChanged();
    void subtitleChanged();

private:
    void setError(const QString &text);

    QString m_email;
    QString m_code;
    QString m_newPassword;
    bool m_codeSent = false;
    QString m_errorText;
};

} // namespace quillory::app
