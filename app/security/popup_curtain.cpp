#include "popup_curtain.h"

#include "api.h"

#include <QSet>

namespace quillory::app {
namespace {
// Set in this order before the popup is hidden (a visible popup drops its
// Escape shortcut only while visible), put back in the reverse one.
const char *const kKept[] = {"closePolicy", "modal", "dim"};

QVariant curtainValue(const char *name)
{
    return qstrcmp(name, "closePolicy") == 0 ? QVariant(0) : QVariant(false);
}

// Every popup beneath `object`: popups of the window root and menus declared
// in pages, which hang off the visual tree rather than the object tree.
void collectPopups(QObject *object, QList<QPointer<QObject>> &out, QSet<QObject *> &seen)
{
    if (!object || seen.contains(object))
        return;
    seen.insert(object);
    if (object->inherits("QQuickPopup"))
        out.append(object);
    for (QObject *child : object->children())
        collectPopups(child, out, seen);
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        for (QQuickItem *child : item->childItems())
            collectPopups(child, out, seen);
    }
}

void collectPopups(QObject *root, QList<QPointer<QObject>> &out)
{
    QSet<QObject *> seen;
    collectPopups(root, out, seen);
}

// The item that draws the popup and takes its input.
QQuickItem *popupItem(QObject *popup)
{
    auto *content = popup->property("contentItem").value<QQuickItem *>();
    return content ? content->parentItem() : nullptr;
}
} // namespace

PopupCurtain::PopupCurtain(QObject *parent)
    : QObject(parent)
{
}

void PopupCurtain::setApi(Api *api)
{
    if (api == m_api)
        return;
    if (m_api)
        disconnect(m_api, nullptr, this, nullptr);
    m_api = api;
    if (api) {
        connect(api, &Api::signedInChanged, this, [this] {
            if (m_api && !m_api->signedIn())
                closeAll();
        });
    }
    emit apiChanged();
}

void PopupCurtain::closeAll()
{
    if (!m_window)
        return;
    QList<QPointer<QObject>> popups;
    collectPopups(m_window->contentItem(), popups);
    for (const QPointer<QObject> &popup : std::as_const(popups)) {
        if (popup && popup->property("visible").toBool())
            QMetaObject::invokeMethod(popup, "close");
    }
}

void PopupCurtain::setWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    m_window = window;
    emit windowChanged();
}

void PopupCurtain::lower()
{
    if (!m_window)
        return;
    // Every popup is created as a child of the window's content item.
    const auto children = m_window->contentItem()->children();
    for (QObject *child : children) {
        QQuickItem *item = child->inherits("QQuickPopup") ? popupItem(child) : nullptr;
        if (!item || !child->property("visible").toBool())
            continue;
        Hidden hidden{child, item, item->parentItem(), {}};
        for (const char *name : kKept) {
            hidden.saved.insert(QString::fromLatin1(name), child->property(name));
            child->setProperty(name, curtainValue(name));
        }
        // Out of the overlay: it would still take presses over its old place.
        item->setVisible(false);
        item->setParentItem(nullptr);
        item->setProperty("curtained", true);
        m_hidden.push_back(std::move(hidden));
    }
}

bool PopupCurtain::lift()
{
    const bool close = !m_api || !m_api->signedIn();
    QObject *focus = nullptr;
    const std::vector<Hidden> hidden = std::exchange(m_hidden, {});
    for (const Hidden &entry : hidden) {
        if (!entry.popup || !entry.item || !entry.layer)
            continue;
        entry.item->setParentItem(entry.layer);
        entry.item->setVisible(true);
        entry.item->setProperty("curtained", QVariant());
        for (auto it = std::rbegin(kKept); it != std::rend(kKept); ++it)
            entry.popup->setProperty(*it, entry.saved.value(QString::fromLatin1(*it)));
        if (close)
            QMetaObject::invokeMethod(entry.popup, "close");
        else if (entry.popup->property("focus").toBool())
            focus = entry.popup;
    }
    if (focus)
        QMetaObject::invokeMethod(focus, "forceActiveFocus");
    return focus != nullptr;
}

} // namespace quillory::app
