/*
 * Reorders a list view's built rows among their siblings so they follow index order, which is the
 * order Tab walks. Each row returned by itemAtIndex is stacked right after the previous one, and
 * indices whose rows are not built are skipped.
 */
#include "tab_order.h"

#include <QQuickItem>

namespace quillory::app {

void TabOrder::sortRows(QQuickItem *listView)
{
    if (!listView)
        return;
    const int count = listView->property("count").toInt();
    QQuickItem *previous = nullptr;
    for (int i = 0; i < count; ++i) {
        QQuickItem *row = nullptr;
        QMetaObject::invokeMethod(listView, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, i));
        if (!row)
            continue;
        if (previous)
            row->stackAfter(previous);
        previous = row;
    }
}

} // namespace quillory::app
