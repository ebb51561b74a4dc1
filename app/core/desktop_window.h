#pragma once

#include <QCoroTask>
#include <QObject>
#include <QSize>

#include <memory>

class QWindow;

namespace quillory::app {

class WindowBackend;

// Tells that the window entered or left the mini mode, by whatever path, once
// the window calls of that step are done.
class DesktopWindowNotifier : public QObject {
    Q_OBJECT
signals:
    void miniChanged();
};

// The desktop window: fixed at 480 x 892 (not resizable, not maximisable),
// and while recording a 380 x 112 always-on-top bar on every workspace at
// the top right. On a screen too small for either, the size is cut to the
// work area less the window frame. Does nothing off the desktop. Window-manager failures are
// not caught: they reach the caller.
class DesktopWindow {
public:
    static constexpr QSize kNormal{480, 892};
    static constexpr QSize kMini{380, 112};

    // The host's window, driven through the Qt backend.
    static void setWindow(QWindow *window);
    // Replaces the backend (tests use a fake).
    static void setBackend(std::shared_ptr<WindowBackend> backend);
    // Back to the normal state with no backend (tests).
    static void reset();

    static bool mini();
    static DesktopWindowNotifier &notifier();

    static QCoro::Task<void> init();
    // Entering while mini, or leaving while not, does nothing; the flag is
    // set before the first window call, so an overlapping second call is a no-op.
    static QCoro::Task<void> enterMini();
    static QCoro::Task<void> exitMini();
    // Before a dialog or sheet opens over the window: out of the mini bar
    // (a dialog would open cut off inside it) into the normal window, raised
    // and focused. Nothing when not mini. Never throws: a refusing window
    // manager is logged and the dialog opens all the same.
    static QCoro::Task<void> leaveMiniForDialog();

private:
    static QCoro::Task<void> lock(QSize size);
};

} // namespace quillory::app
