/*
 * Connects the platform messaging service to the app. init() starts it, turns on foreground
 * presentation, listens for foreground and tapped messages, and opens a launch message after the
 * next frame plus kLaunchDelayMs. registerDevice, unregister, status and request act only after
 * init has succeeded (m_ready). registerDevice fetches the device token once permission is
 * granted, sends it with the current language and subscribes once to token refreshes. open()
 * routes a tapped message, while signed in, to a shared item, an event page or a session page.
 */
#include "push.h"

#include "api.h"
#include "app_log.h"
#include "clock.h"
#include "files_intent.h"
#include "i18n.h"
#include "navigation.h"
#include "open_notification_target.h"
#include "toast_queue.h"

#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>

namespace quillory::app {
namespace {
bool granted(std::optional<PushPermission> p)
{
    // Full and provisional permission both count; nullopt and any other value do not.
    return p == PushPermission::Authorized || p == PushPermission::Provisional;
}
} // namespace

Push::Push(std::unique_ptr<PushMessaging> messaging, Deps deps, QObject *parent)
    : QObject(parent)
    , m_messaging(std::move(messaging))
    , m_deps(deps)
{
}

Push::~Push() = default;

QCoro::Task<void> Push::init(Navigator *navigatorKey)
{
    // Each await may outlive this object, so self is checked after every resume.
    QPointer<Push> self(this);
    m_navigator = navigatorKey;
    try {
        // Thrown so the catch below logs it and m_ready stays false.
        if (!m_messaging)
            throw std::runtime_error("no messaging service on this platform");
        PushMessaging *messaging = m_messaging.get();
        co_await messaging->start();
        if (!self)
            co_return;
        co_await messaging->setForegroundPresentation(true, true, true);
        if (!self)
            co_return;
        connect(messaging, &PushMessaging::foregroundMessage, this, &Push::onForeground);
        connect(messaging, &PushMessaging::openedMessage, this, &Push::open);
        const std::optional<PushMessage> launch = co_await messaging->launchMessage();
        if (!self)
            co_return;
        if (launch) {
            // A message that launched the app waits for the next frame, then kLaunchDelayMs more,
            // before open(); self is checked at each step.
            afterNextFrame([self, message = *launch] {
                if (!self)
                    return;
                self->m_deps.clock.singleShot(kLaunchDelayMs, self, [self, message] {
                    if (self)
                        self->open(message);
                });
            });
        }
        // Set only when every step above succeeded; any throw leaves the other methods inert.
        m_ready = true;
    } catch (const std::exception &e) {
        qCDebug(lcPush).noquote() << "[push] init failed:" << e.what();
    }
}

QCoro::Task<void> Push::registerDevice()
{
    if (!m_ready || !m_deps.api.signedIn())
        co_return;
    QPointer<Push> self(this);
    try {
        const std::optional<PushPermission> now = co_await status();
        // Stops when the permission is missing or unknown.
        if (!self || !granted(now))
            co_return;
        PushMessaging *messaging = m_messaging.get();
        const std::optional<QString> fetched = co_await messaging->deviceToken();
        if (!self || !fetched)
            co_return;
        // Kept so unregister() can remove this token later.
        m_token = fetched;
        co_await send(*fetched);
        // m_refreshSub keeps the refresh subscription to one across repeated registrations.
        if (!self || m_refreshSub)
            co_return;
        m_refreshSub = connect(messaging, &PushMessaging::tokenRefreshed, this, [this](const QString &fresh) {
            m_token = fresh;
            // Not awaited; a failure is dropped.
            [](QPointer<Push> push, QString t) -> QCoro::Task<void> {
                try {
                    if (push)
                        co_await push->send(t);
                } catch (...) {
                }
            }(this, fresh);
        });
    } catch (const std::exception &e) {
        qCDebug(lcPush).noquote() << "[push] register failed:" << e.what();
    }
}

QCoro::Task<void> Push::send(QString deviceToken)
{
    Api &api = m_deps.api;
    auto sending = api.pushRegister(deviceToken, m_deps.i18n.lang());
    co_await std::move(sending);
}

QCoro::Task<void> Push::unregister()
{
    // Nothing to remove before a token was fetched.
    if (!m_ready || !m_token || !m_deps.api.signedIn())
        co_return;
    try {
        auto sending = m_deps.api.pushUnregister(*m_token);
        co_await std::move(sending);
    } catch (...) {
        // Signing out goes on whatever the service says.
    }
}

QCoro::Task<std::optional<PushPermission>> Push::status()
{
    // Before init succeeds the permission is unknown, which granted() treats as refused.
    if (!m_ready)
        co_return std::nullopt;
    PushMessaging *messaging = m_messaging.get();
    const PushPermission p = co_await messaging->permission();
    co_return p;
}

QCoro::Task<bool> Push::request()
{
    if (!m_ready)
        co_return false;
    QPointer<Push> self(this);
    PushMessaging *messaging = m_messaging.get();
    const PushPermission p = co_await messaging->requestPermission();
    const bool ok = granted(p);
    // A granted permission registers the device at once when signed in; the result is still the
    // permission.
    if (self && ok && m_deps.api.signedIn())
        co_await registerDevice();
    co_return ok;
}

void Push::registerLater()
{
    // The coroutine starts at once and keeps running after registerLater() returns; the QPointer
    // guards its resume.
    [](QPointer<Push> self) -> QCoro::Task<void> {
        if (self)
            co_await self->registerDevice();
    }(this);
}

void Push::onForeground(const PushMessage &message)
{
    // Only messages that carry a notification become a toast, shown as "title — body" with missing
    // parts empty.
    if (!m_navigator || !m_navigator->exists() || !message.hasNotification)
        return;
    m_deps.toasts.show(message.title.value_or(QString()) + QStringLiteral(" — ") + message.body.value_or(QString()));
}

void Push::open(const PushMessage &message)
{
    if (!m_navigator || !m_navigator->exists() || !m_deps.api.signedIn())
        return;
    const QVariantMap &data = message.data;
    const QString type = data.value(QStringLiteral("type")).toString();
    // Shared-item messages hand their four fields, missing ones as invalid values, to the common
    // opener.
    if (type == QLatin1String("event_shared") || type == QLatin1String("file_shared")) {
        QVariantMap target;
        for (const char *key : {"eventId", "eventName", "eventKind", "docName"})
            target.insert(QLatin1String(key), data.value(QLatin1String(key)));
        openNotificationTarget(*m_navigator, m_deps.filesIntent, type, target);
        return;
    }
    const QString sessionId = data.value(QStringLiteral("sessionId")).toString();
    // Any other message needs type "session" and a session id.
    if (type != QLatin1String("session") || sessionId.isEmpty())
        return;
    const QString kind = data.value(QStringLiteral("kind")).toString();
    // MEETING and INTERVIEW sessions open their event page as a single event; other kinds open the
    // session page.
    if (kind == QLatin1String("MEETING") || kind == QLatin1String("INTERVIEW")) {
        m_navigator->push(eventPageUrl(),
            {{QStringLiteral("eventId"), data.value(QStringLiteral("eventId")).toString()},
                {QStringLiteral("name"), QString()}, {QStringLiteral("single"), true}});
    } else {
        m_navigator->push(
            sessionPageUrl(), {{QStringLiteral("sessionId"), sessionId}, {QStringLiteral("title"), QString()}});
    }
}

void Push::afterNextFrame(std::function<void()> fn)
{
    QQuickItem *page = m_navigator ? m_navigator->current() : nullptr;
    QQuickWindow *window = page ? page->window() : nullptr;
    if (!window) {
        // No window to draw yet: the first frame is as good as now.
        m_deps.clock.singleShot(0, this, std::move(fn));
        return;
    }
    // Queued and single-shot, fn runs once after the next swapped frame; update() asks the window
    // for that frame.
    connect(window, &QQuickWindow::frameSwapped, this, std::move(fn),
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    window->update();
}

} // namespace quillory::app
