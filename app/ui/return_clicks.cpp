#include "return_clicks.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace quillory::app {

namespace {
bool isReturn(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The focused item when it is an enabled, non-checkable button.
QQuickItem *focusedButton(QWindow *window)
{
    auto *quick = qobject_cast<QQuickWindow *>(window);
    QQuickItem *item = quick ? quick->activeFocusItem() : nullptr;
    if (!item || !item->inherits("QQuickAbstractButton") || !item->isEnabled() || item->property("checkable").toBool())
        return nullptr;
    return item;
}
} // namespace

bool ReturnClicks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != window() || event->type() != QEvent::KeyPress || !isReturn(static_cast<QKeyEvent *>(event)))
        return QObject::eventFilter(watched, event);
    QPointer<QQuickItem> button = focusedButton(window());
    if (!button)
        return QObject::eventFilter(watched, event);
    // The button and its parents get the key first, as the window would
    // hand it on, so that a row's own Enter or a form's submit wins over the
    // click. A popup takes every key it is given, handled or not: the walk
    // stops below it.
    for (QPointer<QQuickItem> item = button.data(); item && !item->inherits("QQuickPopupItem");
         item = item->parentItem()) {
        event->accept();
        QCoreApplication::sendEvent(item, event);
        if (event->isAccepted())
            return true;
    }
    if (button && button->isEnabled())
        QMetaObject::invokeMethod(button, "clicked");
    event->accept();
    return true;
}

} // namespace quillory::app
