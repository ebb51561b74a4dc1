/*
 * Backs the More tab: the profile header, desk audio, notifications, storage figures and the
 * account actions. The first shown() starts load, which reads the push permission, the
 * announcement cue, the audio settings and the storage record in that order, and only then sets
 * loaded. After that, each action updates one part and emits that part's signal. Sheets, pickers
 * and confirmations go through SettingsDialogs over the context item. Coroutines recheck a
 * QPointer after each await, and the logout and deletion flows hold service references so they can
 * finish after the tab is gone.
 */
#include "more_tab_state.h"

#include "announce.h"
#include "api.h"
#include "app_log.h"
#include "app_services.h"
#include "applock.h"
#include "desktop_audio.h"
#include "i18n.h"
#include "navigation.h"
#include "platform_info.h"
#include "push.h"
#include "screen_urls.h"
#include "service_text.h"
#include "settings_rules.h"
#include "shorthands.h"
#include "toast_queue.h"
#include "url_launcher.h"

#include <QDesktopServices>
#include <QLoggingCategory>

#ifndef QUILLORY_VERSION
#define QUILLORY_VERSION "0.0.0"
#endif
#ifndef QUILLORY_BUILD_NUMBER
#define QUILLORY_BUILD_NUMBER "1"
#endif

namespace quillory::app {
namespace {
// Tells the permission page that it was opened from settings.
QVariantMap fromSettingsProps()
{
    return {{QStringLiteral("fromSettings"), true}};
}
} // namespace

MoreTabState::MoreTabState(QObject *parent)
    : MoreTabState(services(), parent)
{
}

MoreTabState::MoreTabState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
    , m_appLock(services.appLock())
    , m_audio(services.desktopAudio())
    , m_i18n(services.i18n())
    , m_nav(services.navigator())
    , m_push(services.push())
{
    // Forwards Api's signal so that the profile header and showTeam re-read the user record.
    connect(&m_api, &Api::userChanged, this, &MoreTabState::userChanged);
    // Captions built here follow a language switch in place.
    connect(&m_i18n, &I18n::langChanged, this, [this] {
        emit deskChanged();
        emit notifChanged();
        emit storageChanged();
    });
}

void MoreTabState::setContext(QQuickItem *context)
{
    if (m_context == context)
        return;
    m_context = context;
    emit contextChanged();
}

SettingsDialogs &MoreTabState::dialogs()
{
    // Built on first use with the context item set at that moment; a later setContext does not
    // rebuild it.
    if (!m_dialogs)
        m_dialogs = std::make_shared<KitSettingsDialogs>(m_context.data());
    return *m_dialogs;
}

QString MoreTabState::profileInitial() const
{
    return avatarInitial(m_api.user().value(QLatin1String("name")).toString());
}

QString MoreTabState::profileSubtitle() const
{
    const QJsonObject user = m_api.user();
    // The name is wrapped by isolated and joined to the e-mail with " · ".
    return isolated(user.value(QLatin1String("name")).toString()) + QStringLiteral(" · ")
        + user.value(QLatin1String("email")).toString();
}

bool MoreTabState::showTeam() const
{
    return isOrgOwner(m_api.user());
}

QString MoreTabState::micSubtitle() const
{
    // With no saved mic name, the translated automatic choice is shown.
    return m_mic ? *m_mic : app::tr(QStringLiteral("desk_mic_auto"));
}

bool MoreTabState::showNotifications() const
{
    return isMobile();
}

QString MoreTabState::notifSubtitle() const
{
    // Authorized and Provisional both read as on, and Denied reads as off. Any other status, or
    // none yet, reads as ask.
    if (m_notif == PushPermission::Authorized || m_notif == PushPermission::Provisional)
        return app::tr(QStringLiteral("notif_on"));
    if (m_notif == PushPermission::Denied)
        return app::tr(QStringLiteral("notif_off"));
    return app::tr(QStringLiteral("notif_ask"));
}

double MoreTabState::storageFraction() const
{
    // Stays 0 until a storage record has been loaded.
    return m_storage ? app::storageFraction(*m_storage) : 0.0;
}

QString MoreTabState::storageUsedText() const
{
    if (!m_storage)
        return {};
    // A quota that is not a number, such as null, shows the plan_custom text; a missing used value
    // counts as 0.
    const QJsonValue quota = m_storage->value(QLatin1String("quota"));
    return app::tr(QStringLiteral("storage_used"),
        {{QStringLiteral("u"), sizeText(m_storage->value(QLatin1String("used")).toDouble(0.0))},
            {QStringLiteral("q"),
                quota.isDouble() ? sizeText(quota.toDouble()) : app::tr(QStringLiteral("plan_custom"))}});
}

QString MoreTabState::sttText() const
{
    if (!m_storage)
        return {};
    // The same rule applies here: a limit that is not a number shows the plan_custom text.
    const QJsonValue limit = m_storage->value(QLatin1String("sttMinutes"));
    return app::tr(QStringLiteral("stt_usage_label"),
        {{QStringLiteral("u"), numberText(m_storage->value(QLatin1String("sttUsedMinutes")))},
            {QStringLiteral("q"), limit.isDouble() ? numberText(limit) : app::tr(QStringLiteral("plan_custom"))}});
}

QString MoreTabState::retentionText() const
{
    if (!m_storage)
        return {};
    const QJsonValue days = m_storage->value(QLatin1String("audioRetentionDays"));
    // A missing, non-numeric, zero or negative day count gives an empty text, which means no
    // notice.
    if (!days.isDouble() || days.toDouble() <= 0)
        return {};
    // `n` picks the plural form; the text shows `d`.
    return app::tr(QStringLiteral("audio_retention_notice"),
        {{QStringLiteral("d"), numberText(days)}, {QStringLiteral("n"), days.toDouble()}});
}

QString MoreTabState::appVersionText()
{
    // The literals join at compile time; for example, a version "2.3.0" with build "41" reads
    // "2.3.0 (41)".
    return QStringLiteral(QUILLORY_VERSION " (" QUILLORY_BUILD_NUMBER ")");
}

void MoreTabState::shown()
{
    // Only the first call loads. m_started is never reset, so later shows keep the figures already
    // loaded.
    if (m_started)
        return;
    m_started = true;
    // The lambda takes the QPointer as a parameter, so the pointer lives in the coroutine frame
    // rather than in a capture. Its catch turns any std::exception from load into a log line only.
    [](QPointer<MoreTabState> self) -> QCoro::Task<void> {
        try {
            if (self)
                co_await self->load();
        } catch (const std::exception &e) {
            qCWarning(lcSettings) << "loading the settings failed:" << e.what();
        }
    }(this);
}

QCoro::Task<void> MoreTabState::load()
{
    QPointer<MoreTabState> self(this);
    // Each await is followed by a check of self before any member is used again.
    co_await loadNotif();
    if (!self)
        co_return;
    m_cue = services().announce().enabled();
    emit cueChanged();
    loadDesk();
    co_await loadStorage();
    if (!self)
        co_return;
    // loaded is set last, so the view sees every part before it sees loaded.
    m_version = appVersionText();
    m_loaded = true;
    emit loadedChanged();
}

QCoro::Task<void> MoreTabState::loadNotif()
{
    QPointer<MoreTabState> self(this);
    // An empty result is kept as it is and reads as "ask" in notifSubtitle.
    const std::optional<PushPermission> status = co_await m_push.status();
    if (!self)
        co_return;
    m_notif = status;
    emit notifChanged();
}

void MoreTabState::loadDesk()
{
    // Read one after the other, applied together.
    const bool system = m_audio.useSystem();
    const std::optional<QString> mic = m_audio.micName();
    m_useSystem = system;
    m_mic = mic;
    emit deskChanged();
}

QCoro::Task<void> MoreTabState::loadStorage()
{
    QPointer<MoreTabState> self(this);
    try {
        const QJsonValue reply = co_await m_api.storage();
        // A reply that is not an object leaves m_storage unset, so the storage texts stay empty.
        if (!self || !reply.isObject())
            co_return;
        m_storage = reply.toObject();
        emit storageChanged();
    } catch (const std::exception &e) {
        // The card stays hidden; no message.
        qCInfo(lcSettings) << "storage figures not loaded:" << e.what();
    }
}

void MoreTabState::setSystemSound(bool on)
{
    m_audio.setUseSystem(on);
    // Reads back through loadDesk, so the switch shows what the audio service kept rather than the
    // value that was asked for.
    loadDesk();
}

void MoreTabState::setCue(bool on)
{
    services().announce().setEnabled(on);
    // Reads the cue back for the same reason: the switch follows the stored value.
    m_cue = services().announce().enabled();
    emit cueChanged();
}

void MoreTabState::openPage(const QString &page)
{
    const QUrl url = servicePageUrl(m_api.origin(), m_i18n.lang(), page);
    // Maps page names to title keys. An unknown page uses its own name as the key.
    static const QHash<QString, QString> titles{{QStringLiteral("support"), QStringLiteral("nav_support")},
        {QStringLiteral("privacy"), QStringLiteral("privacy_policy")},
        {QStringLiteral("terms"), QStringLiteral("terms_of_service")}};
    // In the app's own browser view; it offers the user's browser as well.
    m_nav.push(screenUrl(Screen::WebPage),
        {{QStringLiteral("url"), url}, {QStringLiteral("fallbackTitle"), app::tr(titles.value(page, page))}});
}

void MoreTabState::openSearch()
{
    m_nav.push(screenUrl(Screen::Search));
}

void MoreTabState::openTeam()
{
    m_nav.push(screenUrl(Screen::Team));
}

QCoro::Task<void> MoreTabState::pickMicTask()
{
    QPointer<MoreTabState> self(this);
    auto listing = m_audio.inputs();
    const QList<MicDevice> inputs = co_await std::move(listing);
    if (!self)
        co_return;
    const QVariantList options = micOptions(inputs, app::tr(QStringLiteral("desk_mic_auto")));
    // The current choice is the saved mic name, or an empty string when it is automatic.
    const std::optional<QVariant> current = QVariant(m_mic.value_or(QString()));
    const auto picked = co_await dialogs().pick(options, app::tr(QStringLiteral("desk_mic")), current);
    // A dismissed picker, or a tab gone during the wait, changes nothing.
    if (!self || !picked)
        co_return;
    // micChoice turns the picked value back into a name or none, and loadDesk shows the result.
    m_audio.setMicName(micChoice(picked->toString()));
    loadDesk();
}

QCoro::Task<void> MoreTabState::pickLanguageTask()
{
    co_await dialogs().pickLanguage();
}

QCoro::Task<void> MoreTabState::editProfileTask()
{
    QPointer<MoreTabState> self(this);
    // The sheet gives true once the profile was saved. userChanged then makes the header re-read
    // the name.
    const bool saved = co_await dialogs().sheet(QStringLiteral("ProfileSheet.qml"), {});
    if (!self || !saved)
        co_return;
    emit userChanged();
    toast(app::tr(QStringLiteral("saved")));
}

QCoro::Task<void> MoreTabState::changePasswordTask()
{
    const bool changed = co_await dialogs().sheet(QStringLiteral("PasswordSheet.qml"), {});
    if (changed)
        toast(app::tr(QStringLiteral("password_changed")));
}

QCoro::Task<void> MoreTabState::notifTapTask()
{
    QPointer<MoreTabState> self(this);
    // The tab may go while this waits; the services stay.
    Api &api = m_api;
    Navigator &nav = m_nav;
    Push &push = m_push;
    // On the desktop a tap does nothing.
    if (!isMobile())
        co_return;
    const std::optional<PushPermission> now = m_notif;
    // With permission, the device is registered first and a test is sent after. A sent count above
    // 0 gives a confirmation toast; 0, or no count, gives an error toast.
    if (now == PushPermission::Authorized || now == PushPermission::Provisional) {
        co_await push.registerDevice();
        try {
            const QJsonValue reply = co_await api.pushTest();
            if (reply.toObject().value(QLatin1String("sent")).toDouble() > 0)
                toast(app::tr(QStringLiteral("notif_test_sent")));
            else
                toast(app::tr(QStringLiteral("notif_test_none")), true);
        } catch (const std::exception &e) {
            toast(errText(e), true);
        }
    } else if (now == PushPermission::Denied) {
        // When permission was denied, the system settings page for the app is opened.
        QDesktopServices::openUrl(QUrl(QStringLiteral("app-settings:")));
    } else {
        const QUrl page = screenUrl(Screen::NotificationPermission);
        const QVariantMap props = fromSettingsProps();
        // When permission was never asked, the permission page is pushed and the task waits for it
        // to close.
        co_await nav.push(page, props);
    }
    // Every branch ends by re-reading the permission, if the tab still exists.
    if (self)
        co_await self->loadNotif();
}

QCoro::Task<void> MoreTabState::logoutTask()
{
    QPointer<MoreTabState> self(this);
    const bool yes = co_await dialogs().confirm(
        app::tr(QStringLiteral("logout")), app::tr(QStringLiteral("logout_confirm")), QString());
    // A declined confirmation, or a tab gone while it was open, leaves the user signed in.
    if (!self || !yes)
        co_return;
    // The tab may go while this waits; the services stay.
    Api &api = m_api;
    AppLock &lock = m_appLock;
    Navigator &nav = m_nav;
    // The steps run in a fixed order: push unregister, then logout, then clearing the app lock,
    // then the sign-in screen.
    co_await m_push.unregister();
    co_await api.logout();
    co_await lock.clear();
    // Navigation needs both the tab and the navigator to still exist.
    if (self && nav.exists())
        nav.replaceAll(screenUrl(Screen::Login));
}

QCoro::Task<void> MoreTabState::deleteAccountTask()
{
    // The tab may go while this waits; the services stay.
    AppLock &lock = m_appLock;
    Navigator &nav = m_nav;
    // The sheet gives true only once the service has deleted the account.
    const bool deleted = co_await dialogs().sheet(QStringLiteral("DeleteAccountSheet.qml"), {});
    if (!deleted)
        co_return;
    // The account is gone: the way back to sign-in does not depend on the tab.
    co_await lock.clear();
    toast(app::tr(QStringLiteral("account_deleted")));
    // The toast shows either way, but the stack is replaced only if the navigator still exists.
    if (nav.exists())
        nav.replaceAll(screenUrl(Screen::Login));
}

} // namespace quillory::app
