#pragma once

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QSize>

#include <memory>

class QQuickItem;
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
// not caught: they reach the caller. One per process (the root's); QML and
// the dialogs below the screens reach it as the `DesktopWindow` singleton.
class DesktopWindow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr QSize kNormal{480, 892};
    static constexpr QSize kMini{380, 112};

    // No default argument: QML would build a singleton of its own instead of
    // calling create().
    explicit DesktopWindow(QObject *parent);
    ~DesktopWindow() override;
    // The QML singleton: the services' window (defined by the root).
    static DesktopWindow *create(QQmlEngine *, QJSEngine *);

    // The host's window, driven through the Qt backend.
    void setWindow(QWindow *window);
    // Replaces the backend (tests use a fake).
    void setBackend(std::shared_ptr<WindowBackend> backend);
    // Back to the normal state with no backend (tests).
    void reset();

    bool mini() const { return m_mini; }
    DesktopWindowNotifier &notifier() { return m_notifier; }

    QCoro::Task<void> init();
    // Entering while mini, or leaving while not, does nothing; the flag is
    // set before the first window call, so an overlapping second call is a no-op.
    QCoro::Task<void> enterMini();
    QCoro::Task<void> exitMini();
    // Before a dialog or sheet opens over the window: out of the mini bar
    // (a dialog would open cut off inside it) into the normal window, raised
    // and focused. Nothing when not mini. Never throws: a refusing window
    // manager is logged and the dialog opens all the same.
    QCoro::Task<void> leaveMiniForDialog();
    // The same for a dialog over `context`, through the window served to its
    // QML engine (serveTo); nothing without one.
    static QCoro::Task<void> leaveMiniForDialog(QQuickItem *context);
    // Makes this the window of the dialogs of `engine`.
    void serveTo(QQmlEngine *engine);

private:
    QCoro::Task<void> lock(QSize size);

    std::shared_ptr<WindowBackend> m_backend;
    bool m_mini = false;
    DesktopWindowNotifier m_notifier;
};

} // namespace quillory::app
