#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <qcoro/qcoroqmltask.h>
#include <qcoro/qcorotask.h>

namespace quillory::app {

// State of the two-step registration: details, then the six-digit code sent
// by e-mail. A verified account signs in at once (main shell); one that
// waits for approval replaces this screen with the pending screen.
class RegisterScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name MEMBER m_name NOTIFY nameChanged)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY emailChanged)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY passwordChanged)
    Q_PROPERTY(QString orgName MEMBER m_orgName NOTIFY orgNameChanged)
    // Always digits only, at most six.
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    // "personal" or "org".
    Q_PROPERTY(QString accountType READ accountType WRITE setAccountType NOTIFY accountTypeChanged)
    Q_PROPERTY(bool codeSent READ codeSent NOTIFY codeSentChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    // The screen's subtitle for the current step.
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)

public:
    explicit RegisterScreenState(QObject *parent = nullptr);

    QString code() const { return m_code; }
    void setCode(const QString &code);
    QString accountType() const { return m_type; }
    void setAccountType(const QString &type);
    bool codeSent() const { return m_codeSent; }
    QString errorText() const { return m_errorText; }
    QString subtitle() const;

    // Checks the details and asks for a code (also "resend").
    Q_INVOKABLE QCoro::QmlTask sendCode();
    Q_INVOKABLE QCoro::QmlTask verify();
    QCoro::Task<> sendCodeTask();
    QCoro::Task<> verifyTask();

signals:
    void nameChanged();
    void emailChanged();
    void passwordChanged();
    void orgNameChanged();
    void codeChanged();
    void accountTypeChanged();
    void codeSentChanged();
    void errorTextChanged();
    void subtitleChanged();

private:
    void setError(const QString &text);

    QString m_name;
    QString m_email;
    QString m_password;
    QString m_orgName;
    QString m_code;
    QString m_type = QStringLiteral("personal");
    bool m_codeSent = false;
    QString m_errorText;
};

} // namespace quillory::app
