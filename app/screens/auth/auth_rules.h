#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace quillory::app {

// Input rules shared by the sign-in, registration and reset screens.
class AuthRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The e-mail as sent: trimmed and lower-cased.
    Q_INVOKABLE static QString normEmail(const QString &email);
    // The code field's content: digits only, at most six ("1 2 3 4 5 6 7"
    // gives "123456").
    Q_INVOKABLE static QString otpDigits(const QString &text);
    // At least eight characters as typed, white space included.
    Q_INVOKABLE static bool passwordLongEnough(const QString &password);
    // The explanation of the waiting-for-approval screen.
    Q_INVOKABLE static QString pendingText(const QString &org, bool orgPending);

    static constexpr int kOtpLength = 6;
    static constexpr int kMinPassword = 8;
};

} // namespace quillory::app
