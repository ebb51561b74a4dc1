#pragma once

#include "screen_urls.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QUrl>

namespace quillory::app {

// The first screen: onboarding until it was finished, then sign-in without a
// token, else the main shell.
Screen firstScreen(bool onboarded, bool signedIn);

// Whether onboarding was finished, read once at start-up before the root view.
bool startOnboarded();
void setStartOnboarded(bool onboarded);

// Run by the service client after a 401 has cleared the sign-in state:
// clears the app lock (not awaited) and leaves the sign-in screen as the only
// page.
void signOutToLogin();
// The lock screen's forgotten PIN: drop the device's push token while the
// session is still valid, sign out, clear the lock, then the sign-in screen.
QCoro::Task<void> forgotPinSignOut();

// When the app locks while the window is the recording mini bar, the window
// goes back to its normal size so that the lock screen fits.
void leaveMiniWhenLocked();

// State of RootView.qml. Installs both sign-out handlers when the view is
// created; they stay for the life of the process. The view is built while
// the keyring is read and shows no screen until chooseFirstPage(), so a kept
// sign-in never flashes the sign-in screen.
class RootViewState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Empty until chosen, then set once.
    Q_PROPERTY(QUrl firstPage READ firstPage NOTIFY firstPageChanged)
    Q_PROPERTY(bool desktop READ desktop CONSTANT)

public:
    explicit RootViewState(QObject *parent = nullptr);

    QUrl firstPage() const { return m_firstPage; }
    bool desktop() const;
    // Picks the first screen from the restored state; later calls do nothing.
    void chooseFirstPage();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void firstPageChanged();
    // The window left the mini bar for the lock screen: nobody was at the
    // bar, so the window and the keypad must ask for the keyboard.
    void leftMiniLocked();

private:
    QUrl m_firstPage;
};

} // namespace quillory::app
