/*
 * Drives the notification-permission screen: enable() awaits the push permission request and then
 * ends the screen, and later() ends it at once. How it ends depends on fromSettings: opened from
 * settings, it only emits closeRequested for the view to close; otherwise it finishes onboarding,
 * which stores the flag and replaces the page stack.
 */
#include "notification_permission_state.h"

#include "app_log.h"
#include "app_services.h"
#include "onboarding.h"
#include "push.h"

#include <QLoggingCategory>
#include <QPointer>

namespace quillory::app {

NotificationPermissionScreenState::NotificationPermissionScreenState(QObject *parent)
    : NotificationPermissionScreenState(services(), parent)
{
}

NotificationPermissionScreenState::NotificationPermissionScreenState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
    , m_nav(services.navigator())
    , m_prefs(services.prefs())
    , m_push(services.push())
{
}

void NotificationPermissionScreenState::setFromSettings(bool on)
{
    if (on == m_fromSettings)
        return;
    m_fromSettings = on;
    emit fromSettingsChanged();
}

QCoro::QmlTask NotificationPermissionScreenState::enable()
{
    return enableTask();
}

QCoro::Task<void> NotificationPermissionScreenState::enableTask()
{
    // The coroutine can outlive the object while the system prompt is open; the guard keeps done()
    // from running on a destroyed state.
    QPointer<NotificationPermissionScreenState> self(this);
    // A refusal or a failure ends the screen as well.
    try {
        co_await m_push.request();
    } catch (const std::exception &e) {
        qCInfo(lcPush) << "asking for notification permission failed:" << e.what();
    }
    if (self)
        self->done();
}

void NotificationPermissionScreenState::later()
{
    done();
}

void NotificationPermissionScreenState::done()
{
    if (m_fromSettings)
        emit closeRequested();
    else
        finishOnboarding(m_prefs, m_api, m_nav);
}

} // namespace quillory::app
