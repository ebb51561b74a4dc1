#include "focus_return.h"

#include <QTimer>

#include <algorithm>

namespace quillory::app {
namespace {
bool isPopupItem(const QQuickItem *item)
{
    return item && item->inherits("QQuickPopupItem");
}

// The popup's own item around `item`, or null outside every popup.
QQuickItem *popupItemOf(QQuickItem *item)
{
    for (; item; item = item->parentItem()) {
        if (isPopupItem(item))
            return item;
    }
    return nullptr;
}
} // namespace

void FocusReturn::setWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    m_opened.clear();
    m_last = nullptr;
    if (m_window)
        connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &FocusReturn::focusMoved);
    emit windowChanged();
}

void FocusReturn::setFallback(QQuickItem *fallback)
{
    if (fallback == m_fallback)
        return;
    m_fallback = fallback;
    emit fallbackChanged();
}

bool FocusReturn::nothingFocused() const
{
    QQuickItem *now = m_window ? m_window->activeFocusItem() : nullptr;
    return !now || now == m_window->contentItem();
}

void FocusReturn::focusMoved()
{
    QQuickItem *now = m_window->activeFocusItem();
    if (nothingFocused()) {
        if (!m_opened.empty())
            queueRestore();
        return;
    }
    QQuickItem *popup = popupItemOf(now);
    const bool known
        = std::any_of(m_opened.begin(), m_opened.end(), [popup](const Opened &o) { return o.popupItem == popup; });
    if (popup && !known && popup != popupItemOf(m_last)) {
        // A popup just took the focus: whoever had it opened the popup. Its
        // item hides once the popup has closed, exit transition and all.
        m_opened.push_back({popup, m_last, m_lastByKeys});
        connect(popup, &QQuickItem::visibleChanged, this, &FocusReturn::queueRestore, Qt::UniqueConnection);
        connect(popup, &QObject::destroyed, this, &FocusReturn::queueRestore, Qt::UniqueConnection);
    } else if (popup && isPopupItem(now) && known && m_opened.back().popupItem != popup) {
        // A popup above this one closed and Qt handed the focus to this
        // popup as a whole rather than to the control that opened the other.
        queueRestore();
    }
    if (!isPopupItem(now)) {
        m_last = now;
        m_lastByKeys = now && now->property("visualFocus").toBool();
    }
}

void FocusReturn::queueRestore()
{
    if (m_restoreQueued)
        return;
    m_restoreQueued = true;
    // After the closing popup has finished handing the focus around.
    QTimer::singleShot(0, this, &FocusReturn::restore);
}

bool FocusReturn::usable(QQuickItem *item) const
{
    if (!item || item->window() != m_window || !item->isVisible() || !item->isEnabled())
        return false;
    QQuickItem *popup = popupItemOf(item);
    return !popup || popup->isVisible();
}

bool FocusReturn::stillOpen(QQuickItem *popupItem) const
{
    // A popup waiting beneath the lock is hidden, not closed.
    return popupItem && (popupItem->property("curtained").toBool() || usable(popupItem));
}

void FocusReturn::restore()
{
    m_restoreQueued = false;
    if (!m_window)
        return;
    // The popups that closed since, newest last; the newest one's opener wins.
    QPointer<QQuickItem> opener;
    bool byKeys = false;
    bool closed = false;
    while (!m_opened.empty() && !stillOpen(m_opened.back().popupItem)) {
        closed = true;
        opener = m_opened.back().opener;
        byKeys = m_opened.back().byKeys;
        m_opened.pop_back();
    }
    // Nothing closed yet: a popup on its way out (its transition runs).
    if (!closed)
        return;
    QQuickItem *now = m_window->activeFocusItem();
    const bool adrift = nothingFocused() || isPopupItem(now) || now->inherits("QQuickOverlay");
    if (!adrift)
        return;
    if (usable(opener))
        opener->forceActiveFocus(byKeys ? Qt::TabFocusReason : Qt::PopupFocusReason);
    else if (nothingFocused() && usable(m_fallback))
        m_fallback->forceActiveFocus(Qt::PopupFocusReason);
}

} // namespace quillory::app
