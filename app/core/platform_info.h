#pragma once

#include <optional>

namespace quillory::app {

// Platform predicates, fixed by the build's target (Linux: desktop, not
// Apple, not mobile). Tests can override them to run the phone paths.
bool isApple();
bool isMobile();
bool isDesktop();

struct PlatformOverride {
    std::optional<bool> apple;
    std::optional<bool> mobile;
    std::optional<bool> desktop;
};
// Replaces the predicates until resetPlatformOverride() (tests only).
void setPlatformOverride(const PlatformOverride &override);
void resetPlatformOverride();

} // namespace quillory::app
