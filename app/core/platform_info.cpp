/*
 * Each predicate returns the test override when one is set, otherwise a constant fixed at compile
 * time from the target's macros.
 */
#include "platform_info.h"

namespace quillory::app {
namespace {
// One function-local static, built on first use and shared by every predicate.
PlatformOverride &current()
{
    static PlatformOverride value;
    return value;
}

constexpr bool kApple =
#if defined(Q_OS_DARWIN) || defined(__APPLE__)
    true;
#else
    false;
#endif
constexpr bool kMobile =
#if defined(Q_OS_IOS) || defined(Q_OS_ANDROID) || defined(__ANDROID__)
    true;
#else
    false;
#endif
} // namespace

bool isApple()
{
    return current().apple.value_or(kApple);
}

bool isMobile()
{
    return current().mobile.value_or(kMobile);
}

// Defaults to not mobile; overriding only `mobile` leaves isDesktop unchanged.
bool isDesktop()
{
    return current().desktop.value_or(!kMobile);
}

void setPlatformOverride(const PlatformOverride &override)
{
    current() = override;
}

void resetPlatformOverride()
{
    current() = {};
}

} // namespace quillory::app
