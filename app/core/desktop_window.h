#pragma once

// Stand-in until the interface kit brings the real desktop window helper
// (mini bar included); start-up calls only init().

#include <QCoroTask>
#include <QPointer>
#include <QWindow>

namespace quillory::app {

class DesktopWindow {
public:
    // The host's window; set by appMain before init().
    static void setWindow(QWindow *window);
    // Fixes the desktop window at 480 x 892, centred, not resizable.
    static QCoro::Task<void> init();

private:
    static QPointer<QWindow> &window();
};

} // namespace quillory::app
