/*
 * Moves the event filter from the previous window to the new one, so at most one window is watched
 * at a time.
 */
#include "window_filter.h"

namespace quillory::app {

void WindowFilter::setWindow(QWindow *window)
{
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
    emit windowChanged();
}

} // namespace quillory::app
