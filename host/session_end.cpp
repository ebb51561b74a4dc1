/*
 * Turns SIGTERM, SIGHUP and SIGINT into a call on the Qt event loop. The handler writes one byte
 * into a file-scope socket pair, and a QSocketNotifier on the read end, owned by `context`, runs
 * `onEnd` in `context`'s thread. The notifier is connected before sigaction is installed, so any
 * byte written already has a reader.
 */
#include "session_end.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillory::host {
namespace {
int s_pipe[2] = {-1, -1};

void handleSignal(int)
{
    const char byte = 1;
    // Async-signal-safe; a full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t n = ::write(s_pipe[1], &byte, 1);
}
} // namespace

void onSessionEnd(QObject *context, std::function<void()> onEnd)
{
    // A second call returns here once the pair exists, and its `onEnd` is dropped.
    if (s_pipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, s_pipe) != 0) {
        qWarning("session end: no signal pipe; SIGTERM ends the program at once");
        return;
    }
    auto *notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, context);
    QObject::connect(
        notifier, &QSocketNotifier::activated, context, [onEnd = std::move(onEnd), done = false]() mutable {
            char buf[16];
            // The read end is non-blocking, so this drains every queued byte and stops when the
            // pair is empty; a burst of signals wakes the slot at most a few times.
            while (::read(s_pipe[0], buf, sizeof buf) > 0) {}
            if (done)
                return;
            done = true;
            onEnd();
        });
    struct sigaction sa = {};
    sa.sa_handler = handleSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(sig, &sa, nullptr);
}

} // namespace quillory::host
