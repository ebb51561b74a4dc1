/*
 * Tracks whether the desktop prefers dark, starting from the palette's lightness and then asking
 * the desktop portal over the session bus. The constructor seeds m_dark from the palette,
 * subscribes to the portal's SettingChanged signal and sends an asynchronous Read. The reply and
 * later signals both go through applyPortalValue, which maps the number to a brightness; setDark
 * emits darkChanged only on a real change. Without a session bus or a portal answer, the palette
 * value stays.
 */
#include "system_appearance.h"

#include "app_log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPalette>

namespace quillory::app {
namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// The portal wraps the value in one or two variants depending on its version.
QVariant unwrap(QVariant v)
{
    // Both checks together unwrap only a real QDBusVariant, and the loop peels nested ones until a
    // plain value such as the scheme number is left.
    while (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>())
        v = qvariant_cast<QDBusVariant>(v).variant();
    return v;
}
} // namespace

SystemAppearance::SystemAppearance(QObject *parent)
    : QObject(parent)
    , m_dark(paletteIsDark())
{
    askPortal();
}

bool SystemAppearance::paletteIsDark()
{
    if (!qGuiApp)
        return false;
    const QPalette palette = QGuiApplication::palette();
    // Dark when the window background is darker than its text.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

void SystemAppearance::askPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribing before the Read means a change that arrives while the read is pending is still
    // seen.
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
        SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << kNamespace << kKey;
    // The call times out after 2000 ms; the watcher is parented to this object and deletes itself
    // once finished.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        QDBusPendingReply<QVariant> reply = *w;
        if (reply.isError()) {
            qCDebug(lcUi) << "no appearance portal; following the palette";
            return;
        }
        applyPortalValue(reply.value());
    });
}

void SystemAppearance::onSettingChanged(const QString &ns, const QString &key, const QDBusVariant &value)
{
    if (ns == kNamespace && key == kKey)
        applyPortalValue(value.variant());
}

void SystemAppearance::applyPortalValue(const QVariant &value)
{
    bool ok = false;
    // A value that is not a number leaves everything, including m_portalAnswered, untouched.
    const uint scheme = unwrap(value).toUInt(&ok);
    if (!ok)
        return;
    m_portalAnswered = true;
    // 1 = prefer dark, 2 = prefer light, 0 = no preference (the palette decides).
    setDark(scheme == 1 ? true : scheme == 2 ? false : paletteIsDark());
}

void SystemAppearance::setDark(bool dark)
{
    // The guard limits darkChanged to real transitions, so listeners do not restyle on a repeated
    // value.
    if (m_dark == dark)
        return;
    m_dark = dark;
    emit darkChanged();
}

} // namespace quillory::app
