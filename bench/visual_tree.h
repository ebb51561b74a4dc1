#pragma once

// The benchmarks' look-up of an item by its objectName in the visual tree
// (tabs and loaders build their contents as visual children only).

#include <QQuickItem>
#include <QString>

namespace quillory::bench {

inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root || root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

} // namespace quillory::bench
