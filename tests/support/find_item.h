#pragma once

#include <QQuickItem>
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

} // namespace quillory::test
