#pragma once

#include "screen_action.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

#include <qcoro/qcoroqmltask.h>
#include <qcoro/qcorotask.h>

namespace quillory::app {

class Api;
class AppServices;
class Navigator;
class WebAuth;

// State of the sign-in screen: e-mail and password sign-in, browser sign-in
// and, on a phone build, the provider buttons. Only one attempt runs at a
// time; a success replaces the whole stack with the main shell, a pending
// account pushes the waiting-for-approval screen above this one.
class LoginScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged FINAL)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged FINAL)
    Q_PROPERTY(bool obscure READ obscure WRITE setObscure NOTIFY obscureChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
    // The auth config's links: shown only for a boolean true.
    Q_PROPERTY(bool showForgot READ showForgot NOTIFY configChanged FINAL)
    Q_PROPERTY(bool showRegister READ showRegister NOTIFY configChanged FINAL)
    // A browser flow waits for its callback (the view offers to cancel it).
    Q_PROPERTY(bool browserWaiting READ browserWaiting NOTIFY browserWaitingChanged FINAL)
    // The provider buttons in order: "browser" on the desktop, else
    // "google", "apple", "outlook".
    Q_PROPERTY(QStringList providers READ providers CONSTANT FINAL)

public:
    // The page's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit LoginScreenState(QObject *parent = nullptr);
    explicit LoginScreenState(AppServices &services, QObject *parent = nullptr);

    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    bool obscure() const { return m_obscure; }
    void setObscure(bool obscure);
    QString errorText() const { return m_errorText; }
    bool busy() const { return m_action.busy(); }
    bool showForgot() const { return m_showForgot; }
    bool showRegister() const { return m_showRegister; }
    bool browserWaiting() const;
    QStringList providers() const;

    // Asks the service which links to show; failures leave both hidden.
    Q_INVOKABLE void reload();

    // The actions return a task the view's button awaits; none throws.
    Q_INVOKABLE QCoro::QmlTask signIn();
    Q_INVOKABLE QCoro::QmlTask providerSignIn(const QString &provider);
    Q_INVOKABLE void cancelBrowser();
    Q_INVOKABLE void openForgot();
    Q_INVOKABLE void openRegister();

    QCoro::Task<> loadConfig();
    QCoro::Task<> signInTask();
    QCoro::Task<> providerTask(QString provider);

    // The address of the service's sign-in page for the desktop client.
    QUrl browserPage() const;

signals:
    void emailChanged();
    void passwordChanged();
    void obscureChanged();
    void errorTextChanged();
    void busyChanged();
    void configChanged();
    void browserWaitingChanged();

private:
    QCoro::Task<> browserTask();
    QCoro::Task<> identityTask(QString provider);
    QCoro::Task<> outlookTask();
    void setError(const QString &text);

    Api &m_api;
    Navigator &m_nav;
    WebAuth &m_webAuth;
    QString m_email;
    QString m_password;
    bool m_obscure = true;
    QString m_errorText;
    ScreenAction m_action;
    bool m_showForgot = false;
    bool m_showRegister = false;
};

} // namespace quillory::app
