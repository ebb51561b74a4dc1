/*
 * Keeps a lasting finished-once flag for onboarding in the preferences; finishing sets it before
 * replacing the navigation stack.
 */
#include "onboarding_flag.h"

#include "api.h"
#include "navigation.h"
#include "prefs.h"
#include "root_view.h"

namespace quillory::app {
namespace {
const QString kOnboarded = QStringLiteral("onboarded_v1");
}

bool isOnboarded()
{
    // An unset preference reads as false.
    return Prefs::i().boolean(kOnboarded, false);
}

void markOnboarded()
{
    Prefs::i().set(kOnboarded, true);
}

void OnboardingScreenState::finish()
{
    markOnboarded();
    navKey().replaceAll(screenUrl(Api::i().signedIn() ? Screen::MainShell : Screen::Login));
}

} // namespace quillory::app
