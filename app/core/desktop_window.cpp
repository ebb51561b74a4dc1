#include "desktop_window.h"

#include "platform_info.h"

#include <QScreen>

namespace quillory::app {

QPointer<QWindow> &DesktopWindow::window()
{
    static QPointer<QWindow> w;
    return w;
}

void DesktopWindow::setWindow(QWindow *w)
{
    window() = w;
}

QCoro::Task<void> DesktopWindow::init()
{
    QWindow *w = window();
    if (!isDesktop() || !w)
        co_return;
    const QSize size(480, 892);
    w->setMinimumSize(size);
    w->setMaximumSize(size);
    w->resize(size);
    if (QScreen *screen = w->screen())
        w->setPosition(screen->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
}

} // namespace quillory::app
