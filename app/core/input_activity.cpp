#include "input_activity.h"

#include <QMouseEvent>

namespace quillory::app {

bool InputActivity::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TabletPress:
    // Someone reading with the wheel or typing is not idle either.
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
        emit activity();
        break;
    case QEvent::MouseMove:
    case QEvent::TabletMove:
        // Hovering is no activity; a drag is.
        if (static_cast<QSinglePointEvent *>(event)->buttons() != Qt::NoButton)
            emit activity();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quillory::app
