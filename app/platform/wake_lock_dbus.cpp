/*
 * Holds an idle inhibition on the session bus while enable calls outnumber disable calls. The
 * first enable stores the reason and calls acquire, which asks the desktop portal asynchronously
 * and, when the portal replies with an error, tries the ScreenSaver service instead. The last
 * disable, or destruction while held, calls release, which closes the portal request and returns
 * the ScreenSaver cookie. m_generation ties each reply to the acquire that sent it, so a reply
 * arriving after a release gives back what it got.
 */
#include "wake_lock_dbus.h"

#include "app_log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QVariantMap>

namespace quillory::app {
namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalInhibit = QStringLiteral("org.freedesktop.portal.Inhibit");
const QString kPortalRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
// Only the idle flag is requested, so logout, user switching and suspend are not inhibited.
constexpr quint32 kInhibitIdle = 8;

} // namespace

DbusWakeLock::DbusWakeLock(QObject *parent)
    : QObject(parent)
{
}

DbusWakeLock::~DbusWakeLock()
{
    // Only a held lock is released; the watchers are children of this object and go with it, so no
    // reply is handled afterwards.
    if (m_count > 0)
        release();
}

void DbusWakeLock::enable(const QString &reason)
{
    // Nested enable calls only count; the reason of the outermost call is the one sent.
    if (m_count++ != 0)
        return;
    m_reason = reason;
    acquire();
}

void DbusWakeLock::disable()
{
    // An unmatched disable is ignored, so the count never goes below zero.
    if (m_count == 0)
        return;
    if (--m_count == 0)
        release();
}

void DbusWakeLock::acquire()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCInfo(lcWakeLock) << "no session bus; screen may blank while recording";
        return;
    }
    // A new generation per acquire, which its reply compares against.
    const quint64 generation = ++m_generation;
    QDBusMessage call
        = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalInhibit, QStringLiteral("Inhibit"));
    // An empty parent-window identifier, the idle flag, and the reason in the options map.
    call << QString() << kInhibitIdle << QVariantMap{{QStringLiteral("reason"), m_reason}};
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, generation](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            qCInfo(lcWakeLock) << "portal inhibit unavailable:" << reply.error().name();
            // The fallback is tried only if no release happened while the portal call was pending.
            if (generation == m_generation)
                acquireScreenSaver();
            return;
        }
        const QString handle = reply.value().path();
        if (generation != m_generation) {
            // Released while the request was on its way.
            QDBusConnection::sessionBus().asyncCall(
                QDBusMessage::createMethodCall(kPortalService, handle, kPortalRequest, QStringLiteral("Close")));
            return;
        }
        // Kept for release to close.
        m_portalHandle = handle;
    });
}

void DbusWakeLock::acquireScreenSaver()
{
    // Reuses the current generation rather than bumping it, so a release between the portal error
    // and this reply is still detected.
    const quint64 generation = m_generation;
    QDBusMessage call
        = QDBusMessage::createMethodCall(kSaverService, kSaverPath, kSaverService, QStringLiteral("Inhibit"));
    call << QStringLiteral("Quillory") << m_reason;
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, generation](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        QDBusPendingReply<quint32> reply = *w;
        if (reply.isError()) {
            qCInfo(lcWakeLock) << "screen saver inhibit unavailable:" << reply.error().name();
            return;
        }
        // Released meanwhile: the cookie is returned at once instead of kept.
        if (generation != m_generation) {
            QDBusMessage un
                = QDBusMessage::createMethodCall(kSaverService, kSaverPath, kSaverService, QStringLiteral("UnInhibit"));
            un << reply.value();
            QDBusConnection::sessionBus().asyncCall(un);
            return;
        }
        m_cookie = reply.value();
        m_haveCookie = true;
    });
}

void DbusWakeLock::release()
{
    // Bumping first makes every request still pending outdated, so its reply gives back what it
    // got.
    ++m_generation;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!m_portalHandle.isEmpty()) {
        if (bus.isConnected())
            bus.asyncCall(QDBusMessage::createMethodCall(
                kPortalService, m_portalHandle, kPortalRequest, QStringLiteral("Close")));
        // Cleared even without a bus, so a later release does not send the close again.
        m_portalHandle.clear();
    }
    if (m_haveCookie) {
        if (bus.isConnected()) {
            QDBusMessage un
                = QDBusMessage::createMethodCall(kSaverService, kSaverPath, kSaverService, QStringLiteral("UnInhibit"));
            un << m_cookie;
            bus.asyncCall(un);
        }
        m_haveCookie = false;
    }
}

} // namespace quillory::app
