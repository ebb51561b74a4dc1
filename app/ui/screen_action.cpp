/*
 * Stores busy, emitting busyChanged only when the value actually changes.
 */
#include "screen_action.h"

namespace quillory::app {

void ScreenAction::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

} // namespace quillory::app
