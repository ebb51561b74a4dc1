#pragma once

#include <QString>
#include <QUrl>

namespace quillory::app {

// The screens, sheets and pages that C++ opens by address: their files live
// in the QML module, each under screens/<family>/.
enum class Screen {
    Onboarding,
    NotificationPermission,
    Login,
    Register,
    Forgot,
    Pending,
    MainShell,
    EventDetail,
    EventForm,
    EventKindPicker,
    EventDatePicker,
    SessionForm,
    VoiceCreate,
    Search,
    Team,
    WebPage,
};

QUrl screenUrl(Screen screen);

// A shared component of the kit (ui/<file>), such as its dialogs.
QUrl componentUrl(const QString &file);

} // namespace quillory::app
