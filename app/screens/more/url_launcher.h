#pragma once

#include <QUrl>

#include <functional>

namespace quillory::app {

// Opens addresses in the user's own browser (the system's handler).
class UrlLauncher {
public:
    using Opener = std::function<bool(const QUrl &)>;
    // Only http and https addresses are opened; false for any other or when
    // the system has no handler, and then an error toast says so.
    static bool open(const QUrl &url);
    // Replaces the system's handler (tests: a recorder); {} restores it.
    static void setOpener(Opener opener);
};

} // namespace quillory::app
