/*
 * Maps each Screen to its QML file under the module's screens/ directory and builds the qrc URL
 * that loads it; componentUrl does the same for files under ui/.
 */
#include "screen_urls.h"

namespace quillory::app {
namespace {
// The module root shared by both builders; changing it moves every screen and component URL at
// once.
const QString kModule = QStringLiteral("qrc:/qt/qml/Quillory/");

QString screenFile(Screen screen)
{
    // The switch has no default label, so an enumerator left out of it falls through to the empty
    // path below.
    switch (screen) {
    case Screen::Onboarding:
        return QStringLiteral("onboarding/OnboardingScreen.qml");
    case Screen::NotificationPermission:
        return QStringLiteral("onboarding/NotificationPermissionScreen.qml");
    case Screen::Login:
        return QStringLiteral("login/LoginScreen.qml");
    case Screen::Register:
        return QStringLiteral("auth/RegisterScreen.qml");
    case Screen::Forgot:
        return QStringLiteral("auth/ForgotScreen.qml");
    case Screen::Pending:
        return QStringLiteral("auth/PendingScreen.qml");
    case Screen::MainShell:
        return QStringLiteral("shell/MainShell.qml");
    case Screen::EventDetail:
        return QStringLiteral("event_detail/EventDetailScreen.qml");
    case Screen::EventForm:
        return QStringLiteral("events/EventFormSheet.qml");
    case Screen::EventKindPicker:
        return QStringLiteral("events/EventKindPicker.qml");
    case Screen::EventDatePicker:
        return QStringLiteral("events/EventDatePicker.qml");
    case Screen::SessionForm:
        return QStringLiteral("events/SessionFormSheet.qml");
    case Screen::VoiceCreate:
        return QStringLiteral("voice_create/VoiceCreateSheet.qml");
    case Screen::Search:
        return QStringLiteral("search/SearchScreen.qml");
    case Screen::Team:
        return QStringLiteral("more/TeamScreen.qml");
    case Screen::WebPage:
        return QStringLiteral("more/WebPageScreen.qml");
    }
    // A value outside the cases gives an empty path, so the URL names the screens/ directory
    // rather than a file.
    return {};
}
} // namespace

QUrl screenUrl(Screen screen)
{
    // Screen::Login gives qrc:/qt/qml/Quillory/screens/login/LoginScreen.qml.
    return QUrl(kModule + QStringLiteral("screens/") + screenFile(screen));
}

QUrl componentUrl(const QString &file)
{
    // The file is appended as given, without checks: "a/B.qml" gives
    // qrc:/qt/qml/Quillory/ui/a/B.qml.
    return QUrl(kModule + QStringLiteral("ui/") + file);
}

} // namespace quillory::app
