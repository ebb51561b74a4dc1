#pragma once

#include <QSize>

namespace quillory::app {

// What DesktopWindow asks of the window manager. The Qt implementation
// (qt_window_backend.h) turns what a compositor does not allow (placement on
// Wayland, all-workspaces outside X11) into quiet no-ops.
class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    virtual void ensureReady() = 0;
    virtual void setMaximizable(bool on) = 0;
    virtual void setResizable(bool on) = 0;
    virtual void setMinimumSize(QSize size) = 0;
    virtual void setMaximumSize(QSize size) = 0;
    virtual void setSize(QSize size) = 0;
    virtual void center() = 0;
    // Hides the title bar together with the window's buttons.
    virtual void setTitleBarHidden(bool hidden) = 0;
    virtual void setAlwaysOnTop(bool on) = 0;
    virtual void setOnAllWorkspaces(bool on) = 0;
    // The window manager's placement at the top-right corner of the screen.
    virtual void alignTopRight() = 0;
    // The largest content size whose framed window fits the screen's work
    // area; invalid when no screen is known (nothing is then bounded).
    virtual QSize room() const { return {}; }
    // Raises the window and asks for the keyboard focus.
    virtual void activate() {}
};

} // namespace quillory::app
