/*
 * Page state for the notification list. load() fetches the list and unread count and records
 * either success or the caught exception, and status() derives Loading, Failed, Empty or List from
 * those and the row count. tap, markAll and remove change the model and the count first, then send
 * their request through sendQuietly without waiting for it. The model's reset and row-removal
 * signals re-emit statusChanged, so Empty and List follow the rows.
 */
#include "notifications_state.h"

#include "api.h"
#include "app_log.h"
#include "app_services.h"
#include "files_intent.h"
#include "i18n.h"
#include "json_numbers.h"
#include "navigation.h"
#include "open_notification_target.h"

#include <QJsonArray>
#include <QLoggingCategory>

#include <QPointer>
#include <algorithm>

namespace quillory::app {

namespace {
// Read marks and removals: nobody waits for them, and the next load shows
// what the service kept. Ids stay out of the log.
QCoro::Task<> sendQuietly(QCoro::Task<QJsonValue> request, const char *what)
{
    try {
        // The request task is moved into this coroutine, which owns it until it completes.
        co_await std::move(request);
    } catch (...) {
        qCDebug(lcNotifications) << what << "failed; the page keeps its local change";
    }
}
} // namespace

NotificationsState::NotificationsState(QObject *parent)
    : QObject(parent)
    , m_api(services().api())
    , m_nav(navKey())
    , m_intent(services().filesIntent())
{
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &NotificationsState::statusChanged);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &NotificationsState::statusChanged);
    // Row texts are worded in the interface language when read.
    connect(&services().i18n(), &I18n::langChanged, &m_model, &NotificationsModel::refreshTexts);
}

NotificationsState::Status NotificationsState::status() const
{
    // A loaded list wins over a later failure, so a failed reload keeps showing the earlier rows.
    if (m_loaded)
        return m_model.rowCount() == 0 ? Empty : List;
    return m_failure ? Failed : Loading;
}

QString NotificationsState::errorText() const
{
    return status() == Failed ? errText(m_failure) : QString();
}

void NotificationsState::setUnread(qint64 unread)
{
    // The clamp keeps the count within 0..kMaxUnread, so lowering it from 0 stays at 0.
    const int value = int(std::clamp<qint64>(unread, 0, kMaxUnread));
    if (value == m_unread)
        return;
    m_unread = value;
    emit unreadChanged();
}

QCoro::Task<> NotificationsState::load()
{
    QPointer<NotificationsState> self(this);
    try {
        const QJsonValue reply = co_await m_api.notifications();
        // The page may be destroyed while the request runs, and after that none of its members may
        // be touched.
        if (!self)
            co_return;
        QList<Notification> items;
        for (const QJsonValue &item : arrayMember(reply, QStringLiteral("items")))
            items.append(Notification::fromJson(item.toObject()));
        m_failure = nullptr;
        m_loaded = true;
        m_model.setItems(items);
        setUnread(integerOf(reply.toObject().value(QLatin1String("unread")), 0, LLONG_MIN, LLONG_MAX));
    } catch (...) {
        if (!self)
            co_return;
        m_failure = std::current_exception();
        qCInfo(lcNotifications) << "loading the notifications failed";
    }
    emit statusChanged();
    emit loadFinished();
}

QCoro::QmlTask NotificationsState::reload()
{
    return load();
}

void NotificationsState::tap(const QString &id)
{
    const int row = m_model.indexOf(id);
    if (row < 0)
        return;
    const Notification n = m_model.items().at(row);
    if (!n.read) {
        m_model.markRead(row);
        // The count drops locally at once. The request that follows only logs a failure and never
        // restores the row's unread state.
        setUnread(qint64(m_unread) - 1);
        sendQuietly(m_api.readNotifs(false, {n.id}), "marking a notification read");
    }
    openNotificationTarget(m_nav, m_intent, n.type, n.data);
}

void NotificationsState::markAll()
{
    m_model.markAllRead();
    setUnread(0);
    sendQuietly(m_api.readNotifs(true), "marking every notification read");
}

void NotificationsState::remove(const QString &id)
{
    const int row = m_model.indexOf(id);
    if (row < 0)
        return;
    // Only an unread row lowers the count when it is removed.
    const bool wasUnread = !m_model.items().at(row).read;
    m_model.removeAt(row);
    if (wasUnread)
        setUnread(qint64(m_unread) - 1);
    sendQuietly(m_api.deleteNotif(id), "deleting a notification");
}

} // namespace quillory::app
