/*
 * Keeps the bell's unread count by polling the unread-count request. start() ties polls to the
 * clock's periodic timer and to the lifecycle's resumed signal, setRefresh and openTask add extra
 * polls, and the destructor cancels the timer. Each poll checks through a QPointer that the object
 * outlived its await before touching state.
 */
#include "notification_bell_state.h"

#include "api.h"
#include "app_lifecycle.h"
#include "app_log.h"
#include "app_services.h"
#include "navigation.h"
#include "open_notification_target.h"

#include <QLoggingCategory>

#include <algorithm>

namespace quillory::app {

NotificationBellState::NotificationBellState(QObject *parent)
    : NotificationBellState(services(), parent)
{
}

NotificationBellState::NotificationBellState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
    , m_clock(services.clock())
    , m_lifecycle(services.lifecycle())
    , m_nav(services.navigator())
{
}

NotificationBellState::~NotificationBellState()
{
    m_clock.cancel(m_timer);
}

QString NotificationBellState::badgeFor(int count)
{
    // Zero or a negative count hides the badge. For example, 150 shows "99+" and 7 shows "7".
    if (count <= 0)
        return {};
    return count > 99 ? QStringLiteral("99+") : QString::number(count);
}

void NotificationBellState::setRefresh(int refresh)
{
    if (refresh == m_refresh)
        return;
    m_refresh = refresh;
    emit refreshChanged();
    // Before start() a change is only recorded, since start() polls anyway.
    if (m_started)
        poll();
}

void NotificationBellState::start()
{
    if (m_started)
        return;
    m_started = true;
    connect(&m_lifecycle, &AppLifecycle::resumed, this, [this] { poll(); });
    poll();
    m_timer = m_clock.periodic(kPollMs, this, [this] { poll(); });
}

QCoro::Task<> NotificationBellState::poll()
{
    QPointer<NotificationBellState> self(this);
    try {
        const qint64 unread = co_await m_api.unreadCount();
        if (!self)
            co_return;
        // Clamped to 0..2^30, so a negative or oversized reply still fits an int.
        const int shown = int(std::clamp<qint64>(unread, 0, 1 << 30));
        if (shown != m_count) {
            m_count = shown;
            emit countChanged();
        }
    } catch (...) {
        if (!self)
            co_return;
        qCDebug(lcBell) << "count poll failed; the badge keeps its count";
    }
    // Reached after both success and failure, but not when the object died during the request.
    emit polled();
}

void NotificationBellState::open()
{
    openTask();
}

QCoro::Task<> NotificationBellState::openTask()
{
    QPointer<NotificationBellState> self(this);
    co_await m_nav.push(notificationsScreenUrl());
    if (self)
        co_await poll();
}

} // namespace quillory::app
