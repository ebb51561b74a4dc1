/*
 * Decides the first screen from the onboarding and sign-in state, installs the two sign-out
 * handlers when the root view completes, and takes the window out of the mini bar whenever the app
 * lock engages. chooseFirstPage() picks a page only on its first call. componentComplete() wires
 * the service client's unauthorized callback, the lock's forgotten-PIN callback and the lock and
 * mini-bar signals. It then checks the lock once, so a lock that was already engaged is handled
 * too.
 */
#include "root_view.h"

#include "api.h"
#include "app_log.h"
#include "app_services.h"
#include "applock.h"
#include "desktop_window.h"
#include "navigation.h"
#include "platform_info.h"
#include "push.h"

#include <QLoggingCategory>

namespace quillory::app {

Screen firstScreen(bool onboarded, bool signedIn)
{
    // Onboarding wins over sign-in: firstScreen(false, true) still gives Onboarding.
    if (!onboarded)
        return Screen::Onboarding;
    return signedIn ? Screen::MainShell : Screen::Login;
}

bool startOnboarded()
{
    return services().startOnboarded();
}

void setStartOnboarded(bool onboarded)
{
    services().setStartOnboarded(onboarded);
}

void signOutToLogin()
{
    // The coroutine starts here and is not awaited, so the navigation below does not wait for the
    // lock to clear; a failure is only logged.
    []() -> QCoro::Task<void> {
        try {
            co_await services().appLock().clear();
        } catch (const std::exception &e) {
            qCWarning(lcRoot) << "clearing the app lock failed:" << e.what();
        }
    }();
    // Without a navigator there is no stack to replace, so only the lock is cleared.
    if (navKey().exists())
        navKey().replaceAll(screenUrl(Screen::Login));
}

QCoro::Task<void> forgotPinSignOut()
{
    // Each step is awaited in turn; an exception from any step ends the task before the later
    // steps and the navigation run.
    co_await services().push().unregister();
    co_await services().api().logout();
    co_await services().appLock().clear();
    if (navKey().exists())
        navKey().replaceAll(screenUrl(Screen::Login));
}

RootViewState::RootViewState(QObject *parent)
    : QObject(parent)
{
}

void RootViewState::chooseFirstPage()
{
    if (!m_firstPage.isEmpty())
        return;
    // For example, onboarded but not signed in gives the Login screen's URL.
    m_firstPage = screenUrl(firstScreen(startOnboarded(), services().api().signedIn()));
    emit firstPageChanged();
}

bool RootViewState::desktop() const
{
    return isDesktop();
}

void leaveMiniWhenLocked()
{
    // Both conditions must hold: a lock while the window is normal-sized, or the mini bar while
    // unlocked, needs nothing.
    if (!services().appLock().locked() || !services().desktopWindow().mini())
        return;
    // The keypad does not fit the 380 x 112 bar; the recording goes on.
    []() -> QCoro::Task<void> {
        try {
            co_await services().desktopWindow().exitMini();
        } catch (const std::exception &e) {
            qCWarning(lcRoot) << "leaving the mini bar for the lock screen failed:" << e.what();
        }
    }();
}

void RootViewState::componentComplete()
{
    services().api().setOnUnauthorized(&signOutToLogin);
    services().appLock().setOnForgot(&forgotPinSignOut);
    connect(&services().appLock(), &AppLock::changed, this, &leaveMiniWhenLocked);
    // Fires on every exit from the mini bar while locked, including the exit that
    // leaveMiniWhenLocked starts itself.
    connect(&services().desktopWindow().notifier(), &DesktopWindowNotifier::miniChanged, this, [this] {
        if (!services().desktopWindow().mini() && services().appLock().locked())
            emit leftMiniLocked();
    });
    // Handles a lock that was engaged before the view completed, since the changed signal only
    // reports later changes.
    leaveMiniWhenLocked();
}

} // namespace quillory::app
