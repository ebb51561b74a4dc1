#pragma once

#include <QByteArray>

namespace quillory::app {

// Whether the web engine may start. Its Chromium refuses to run as root with
// its sandbox on and takes the whole program down; the user switches the
// sandbox off with QTWEBENGINE_DISABLE_SANDBOX (or --no-sandbox in
// QTWEBENGINE_CHROMIUM_FLAGS). Screens ask before they make a web view.
struct WebEngineGate {
    // True when a web view would abort the program, read from the process's
    // user and environment.
    static bool blockedNow();
    static bool blockedFor(bool root, bool sandboxDisabled, const QByteArray &chromiumFlags);
};

} // namespace quillory::app
