#pragma once

#include <QString>
#include <QStringList>

namespace quillory::app {

// The per-user socket on which a waiting browser flow takes its callback:
// in the user's runtime directory (XDG_RUNTIME_DIR, mode 0700).
QString webAuthSocketPath();

// Called first by the host's main with the program's arguments (without
// argv[0]). When they hold a `lumevro:` URL and an instance runs, hands the
// URL to it (which ignores it unless a flow waits) and returns true: the
// caller exits at once without opening a window. With no instance running
// it returns false and the program starts as usual, without the URL.
bool forwardToRunningInstance(const QStringList &args);

// The largest callback line accepted over the socket, in bytes.
inline constexpr int kMaxCallbackBytes = 8192;

} // namespace quillory::app
