/*
 * Keeps one constant table of the platform plug-in names App expects. Each entry pairs a name with
 * a description, where it is served, and, for names served here, the type that serves it.
 * platformPlugins exposes the table as it stands. RegisterGeneratedPlugins asks the registry for a
 * registrar for each name and opens no channel, because the listed types reach App through its own
 * layers.
 */
#include "plugins.h"

namespace quillory::host {
namespace {

// App reaches the services it uses on this desktop through its own Qt-based
// layers, made once at start; none of them needs a channel of its own, so a
// plug-in registers its name and opens nothing.
constexpr PlatformPlugin kPlugins[] = {
    {"AudioSessionPlugin", "audio session configuration", ServedBy::PhoneOnly, nullptr},
    {"WebViewWindowPlugin", "web-view window", ServedBy::NotUsed, nullptr},
    {"FilePickerPlugin", "file picker", ServedBy::Linux, "quillory::app::AskingFilePicker"},
    {"FileSelectorPlugin", "file selector (save as)", ServedBy::Linux, "quillory::app::AskingFilePicker"},
    {"IdentitySignInPlugin", "sign-in with outside identity providers", ServedBy::PhoneOnly, nullptr},
    {"AppServicesCorePlugin", "app-services core", ServedBy::PhoneOnly, nullptr},
    {"PushMessagingPlugin", "push messaging", ServedBy::PhoneOnly, nullptr},
    {"TimeZonePlugin", "device time-zone name", ServedBy::Linux, "QTimeZone"},
    {"WebAuthPlugin", "web sign-in through the browser", ServedBy::Linux, "quillory::app::BrowserWebAuth"},
    {"GoogleSignInPlugin", "Google sign-in", ServedBy::PhoneOnly, nullptr},
    {"AudioPlayerPlugin", "audio player", ServedBy::Linux, "quillory::app::(anonymous namespace)::QtCuePlayer"},
    {"BiometricAuthPlugin", "biometric authentication (none on this desktop)", ServedBy::Linux,
        "quillory::app::(anonymous namespace)::NoBiometrics"},
    {"BarcodeScannerPlugin", "barcode scanner", ServedBy::PhoneOnly, nullptr},
    {"PackageInfoPlugin", "application version information", ServedBy::App, nullptr},
    {"MicRecorderPlugin", "microphone recorder", ServedBy::Linux, "quillory::app::PulseMicRecorder"},
    {"ScreenInfoPlugin", "screen information", ServedBy::Linux, "quillory::app::QtWindowBackend"},
    {"ShareSheetPlugin", "share sheet", ServedBy::Linux, "quillory::app::ShareEntry"},
    {"PreferencesPlugin", "key-value preferences", ServedBy::Linux, "quillory::app::Prefs"},
    {"UrlLauncherPlugin", "URL launcher", ServedBy::Linux, "quillory::app::UrlLauncher"},
    {"WakeLockPlugin", "wake lock", ServedBy::Linux, "quillory::app::DbusWakeLock"},
    {"WebViewPlugin", "web view", ServedBy::Linux, "QQuickWebEngineView"},
    {"WindowManagerPlugin", "window manager", ServedBy::Linux, "quillory::app::QtWindowBackend"},
    {"WindowToFrontPlugin", "bring window to front", ServedBy::NotUsed, nullptr},
};

} // namespace

// The span views the static table, so it stays valid for the life of the program and needs no
// copy.
std::span<const PlatformPlugin> platformPlugins()
{
    return kPlugins;
}

// Every entry is registered whatever its ServedBy value, so names served only on phones, by App,
// or not used still get a registrar; each returned registrar is discarded.
void RegisterGeneratedPlugins(engine::PluginRegistry &registry)
{
    // Nothing to set up beyond the registrar: see kPlugins.
    for (const PlatformPlugin &plugin : kPlugins)
        registry.registrarForPlugin(QString::fromLatin1(plugin.name));
}

} // namespace quillory::host
