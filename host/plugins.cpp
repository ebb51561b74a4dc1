#include "plugins.h"

namespace quillory::host {
namespace {

// One plug-in per kind of platform service. App reaches the services it uses
// on this desktop through its own Qt-based layers, so these plug-ins claim
// their names and open no channel; the phone-only kinds (identity sign-in,
// push messaging, Google sign-in, barcode scanner) and the two kinds App has
// no use for (web-view window, bring to front) are registered all the same.
struct PluginKind {
    const char *name;
    void (*registerWith)(engine::PluginRegistrar *registrar);
};

void registersNothing(engine::PluginRegistrar *) {}

constexpr PluginKind kPlugins[] = {
    {"AudioSessionPlugin", registersNothing},
    {"WebViewWindowPlugin", registersNothing},
    {"FilePickerPlugin", registersNothing},
    {"FileSelectorPlugin", registersNothing},
    {"IdentitySignInPlugin", registersNothing},
    {"AppServicesCorePlugin", registersNothing},
    {"PushMessagingPlugin", registersNothing},
    {"TimeZonePlugin", registersNothing},
    {"WebAuthPlugin", registersNothing},
    {"GoogleSignInPlugin", registersNothing},
    {"AudioPlayerPlugin", registersNothing},
    {"BiometricAuthPlugin", registersNothing},
    {"BarcodeScannerPlugin", registersNothing},
    {"PackageInfoPlugin", registersNothing},
    {"MicRecorderPlugin", registersNothing},
    {"ScreenInfoPlugin", registersNothing},
    {"ShareSheetPlugin", registersNothing},
    {"PreferencesPlugin", registersNothing},
    {"UrlLauncherPlugin", registersNothing},
    {"WakeLockPlugin", registersNothing},
    {"WebViewPlugin", registersNothing},
    {"WindowManagerPlugin", registersNothing},
    {"WindowToFrontPlugin", registersNothing},
};

} // namespace

QStringList pluginNames()
{
    QStringList names;
    for (const PluginKind &kind : kPlugins)
        names.append(QString::fromLatin1(kind.name));
    return names;
}

void RegisterGeneratedPlugins(engine::PluginRegistry &registry)
{
    for (const PluginKind &kind : kPlugins)
        kind.registerWith(registry.registrarForPlugin(QString::fromLatin1(kind.name)));
}

} // namespace quillory::host
