#pragma once

#include <QObject>
#include <QQmlEngine>

class QQuickItem;

namespace quillory::app {

// Tab moves through items in the order of their parent's children; a list
// view adds a row that scrolls back into view after the others. `sortRows`
// puts a ListView's built rows back in index order.
class TabOrder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static void sortRows(QQuickItem *listView);
};

} // namespace quillory::app
