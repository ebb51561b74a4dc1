#pragma once

#include "window_backend.h"

#include <QPointer>
#include <QWindow>

namespace quillory::app {

// WindowBackend over a QWindow: sizes, limits and window flags; "all
// workspaces" through the EWMH desktop hint when the session is X11.
class QtWindowBackend final : public WindowBackend {
public:
    explicit QtWindowBackend(QWindow *window)
        : m_window(window)
    {
    }

    void ensureReady() override;
    void setMaximizable(bool on) override;
    void setResizable(bool on) override;
    void setMinimumSize(QSize size) override;
    void setMaximumSize(QSize size) override;
    void setSize(QSize size) override;
    void center() override;
    void setTitleBarHidden(bool hidden) override;
    void setAlwaysOnTop(bool on) override;
    void setOnAllWorkspaces(bool on) override;
    void alignTopRight() override;
    QSize room() const override;
    void activate() override;

private:
    void setFlag(Qt::WindowType flag, bool on);
    QMargins frameMargins() const;
    // The framed window at `frame`'s size moved by `place` into the work
    // area, then kept inside it.
    template <typename Place> void placeFrame(Place place);
    QPointer<QWindow> m_window;
};

} // namespace quillory::app
