#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

namespace quillory::test {

// The item named `name` in the visual tree below `root` (loaders and list
// delegates are not QObject children, so findChild misses them).
inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root || root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

// Every dim layer of the window would close its popup at a press now: the
// moment after its opening or an edit has passed.
inline bool scrimsQuiet(QQuickWindow *window)
{
    bool any = false;
    const auto layers = window->contentItem()->childItems();
    for (QQuickItem *layer : layers) {
        for (QQuickItem *item : layer->childItems()) {
            if (!QByteArray(item->metaObject()->className()).startsWith("ModalScrim"))
                continue;
            any = true;
            QVariant quiet;
            QMetaObject::invokeMethod(item, "quiet", Q_RETURN_ARG(QVariant, quiet));
            if (!quiet.toBool())
                return false;
        }
    }
    return any;
}

} // namespace quillory::test
