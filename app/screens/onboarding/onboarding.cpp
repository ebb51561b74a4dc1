/*
 * Keeps the onboarding flag in preferences and backs the slide screen. The index is clamped to the
 * three slides, and next() moves on until the last slide. skip(), or next() on the last slide,
 * leads to the permission screen on phone builds and straight to finishOnboarding elsewhere.
 * finishOnboarding stores the flag and makes the main shell or the sign-in screen the only page.
 */
#include "onboarding.h"

#include "api.h"
#include "app_services.h"
#include "navigation.h"
#include "platform_info.h"
#include "prefs.h"
#include "screen_urls.h"

namespace quillory::app {
namespace {
const QString kOnboarded = QStringLiteral("onboarded_v1");

QVariantMap slide(const char *icon, const char *title, const char *text)
{
    return {{QStringLiteral("icon"), QString::fromLatin1(icon)}, {QStringLiteral("title"), QString::fromLatin1(title)},
        {QStringLiteral("text"), QString::fromLatin1(text)}};
}
} // namespace

bool isOnboarded()
{
    return isOnboarded(services().prefs());
}

bool isOnboarded(const Prefs &prefs)
{
    return prefs.boolean(kOnboarded, false);
}

void markOnboarded(Prefs &prefs)
{
    prefs.set(kOnboarded, true);
}

void finishOnboarding(Prefs &prefs, const Api &api, Navigator &nav)
{
    markOnboarded(prefs);
    const Screen next = api.signedIn() ? Screen::MainShell : Screen::Login;
    nav.replaceAll(screenUrl(next));
}

OnboardingScreenState::OnboardingScreenState(QObject *parent)
    : OnboardingScreenState(services(), parent)
{
}

OnboardingScreenState::OnboardingScreenState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
    , m_nav(services.navigator())
    , m_prefs(services.prefs())
{
}

QVariantList OnboardingScreenState::slides()
{
    return {slide("mic", "onb1_title", "onb1_text"), slide("auto_awesome", "onb2_title", "onb2_text"),
        slide("task_alt", "onb3_title", "onb3_text")};
}

void OnboardingScreenState::setIndex(int index)
{
    // Out-of-range requests are pulled into 0..2: setIndex(5) gives 2 and setIndex(-1) gives 0. An
    // index already shown emits nothing.
    index = std::clamp(index, 0, int(slides().size()) - 1);
    if (index == m_index)
        return;
    m_index = index;
    emit indexChanged();
}

bool OnboardingScreenState::last() const
{
    return m_index == slides().size() - 1;
}

void OnboardingScreenState::skip()
{
    // The permission screen receives fromSettings false, so its own done() later calls
    // finishOnboarding; the flag is not stored on this path yet.
    if (isMobile())
        m_nav.replaceAll(screenUrl(Screen::NotificationPermission), {{QStringLiteral("fromSettings"), false}});
    else
        finishOnboarding(m_prefs, m_api, m_nav);
}

bool OnboardingScreenState::next()
{
    if (!last())
        return true;
    skip();
    return false;
}

} // namespace quillory::app
