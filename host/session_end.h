#pragma once

#include <functional>

class QObject;

namespace quillory::host {

// Runs `onEnd` on the main thread when the process is asked to end by
// SIGTERM (logout, shutdown), SIGHUP (its terminal went away) or SIGINT.
// The signal handler only writes a byte to a pipe; a second signal while
// the first is handled changes nothing. Call once, from the main thread.
void onSessionEnd(QObject *context, std::function<void()> onEnd);

} // namespace quillory::host
