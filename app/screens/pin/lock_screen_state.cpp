/*
 * Backs the lock screen by forwarding to AppLock. PIN entries arrive from the pad through
 * complete(), biometrics are tried once on the first frame and again on demand, and forgot()
 * confirms before asking AppLock to sign out. showBio follows AppLock's changed signal.
 */
#include "lock_screen_state.h"

#include "app_log.h"
#include "app_services.h"
#include "applock.h"
#include "dialogs.h"
#include "i18n.h"
#include "pin_texts.h"

#include "shorthands.h"
#include <QLoggingCategory>

namespace quillory::app {

LockScreenState::LockScreenState(QObject *parent)
    : LockScreenState(services(), parent)
{
}

LockScreenState::LockScreenState(AppServices &services, QObject *parent)
    : PinHandler(parent)
    , m_lock(services.appLock())
{
    connect(&m_lock, &AppLock::changed, this, &LockScreenState::showBioChanged);
}

bool LockScreenState::showBio() const
{
    return m_lock.bioEnabled();
}

QCoro::Task<QString> LockScreenState::complete(QString pin)
{
    AppLock &lock = m_lock;
    // During a lock-out the PIN is not checked at all. A wrong PIN and a lock-out both fall
    // through to the same refusal text, which is read after the attempt.
    if (lock.waitSec() == 0) {
        const bool right = co_await lock.unlockWithPin(pin);
        if (right)
            co_return QString();
    }
    co_return refusedPinText(lock.triesLeft(), lock.waitSec());
}

void LockScreenState::firstFrame()
{
    // The view may report its first frame more than once; the flag limits this to one automatic
    // biometric prompt.
    if (m_firstFrameDone)
        return;
    m_firstFrameDone = true;
    bio();
}

void LockScreenState::bio()
{
    [](AppLock &lock) -> QCoro::Task<void> {
        try {
            co_await lock.unlockWithBio();
        } catch (const std::exception &e) {
            qCWarning(lcLock) << "biometric unlock failed:" << e.what();
        }
    }(m_lock);
}

QCoro::QmlTask LockScreenState::forgot(QQuickItem *context)
{
    return forgotTask(context);
}

QCoro::Task<void> LockScreenState::forgotTask(QQuickItem *context)
{
    try {
        const bool confirmed = co_await confirmDialog(
            context, app::tr(QStringLiteral("logout")), app::tr(QStringLiteral("pin_forgot_confirm")));
        if (!confirmed)
            co_return;
        co_await m_lock.forgot();
    } catch (const std::exception &e) {
        qCWarning(lcLock) << "signing out for a forgotten PIN failed:" << e.what();
    }
}

} // namespace quillory::app
