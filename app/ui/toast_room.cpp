#include "toast_room.h"

#include <QQuickWindow>

#include <algorithm>

namespace quillory::app {
namespace {
void collectControls(QQuickItem *item, const QRectF &window, const QQuickItem *skip, QList<QRectF> &out)
{
    if (!item || item == skip || !item->isVisible() || item->opacity() <= 0)
        return;
    // Scrolling content moves away under the wheel: no fixed place to keep clear.
    if (item->inherits("QQuickFlickable"))
        return;
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // A sheet or dialog is kept clear of as a whole.
    if (item->inherits("QQuickPopupItem")) {
        out.append(rect);
        return;
    }
    const bool takesPresses = item->acceptedMouseButtons() != Qt::NoButton && item->isEnabled();
    // A dim layer or a page's own press area (pull to refresh, a tap that
    // drops the focus) spans much of the window: it is no control.
    const bool background = rect.width() * rect.height() > window.width() * window.height() / 3;
    if (takesPresses && !background && rect.intersects(window))
        out.append(rect);
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        collectControls(child, window, skip, out);
}
} // namespace

void ToastRoom::setToast(QQuickItem *toast)
{
    if (toast == m_toast)
        return;
    m_toast = toast;
    emit toastChanged();
}

qreal ToastRoom::freeBottom(qreal left, qreal right, qreal height, qreal bottom, qreal gap) const
{
    QQuickWindow *window = m_toast ? m_toast->window() : nullptr;
    if (!window)
        return bottom;
    const QRectF area(0, 0, window->width(), window->height());
    QList<QRectF> controls;
    collectControls(window->contentItem(), area, m_toast, controls);
    qreal edge = bottom;
    // Moves up past every control the band crosses until none does.
    for (bool moved = true; moved && edge - height >= 0;) {
        moved = false;
        for (const QRectF &c : std::as_const(controls)) {
            if (c.right() <= left || c.left() >= right)
                continue;
            if (c.top() < edge && c.bottom() > edge - height) {
                edge = c.top() - gap;
                moved = true;
            }
        }
    }
    return edge - height >= 0 ? edge : bottom;
}

} // namespace quillory::app
