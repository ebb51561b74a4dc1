#pragma once

// Checks over what a window draws, on its item tree: every visible panel
// and list has a size and lies inside the window, no two visible texts or
// chips of one card overlap, and no text is a raw translation key.

#include <QStringList>

class QQuickItem;
class QQuickWindow;

namespace quillory::test {

// One line per fault found below `root` (the window's content item when
// null); empty when the screen is sound.
QStringList auditLayout(QQuickWindow *window, QQuickItem *root = nullptr);

// True when `text` reads like a translation key ("no_docs",
// "st_PROCESSING") or is a key of the current table.
bool looksLikeKey(const QString &text);

} // namespace quillory::test

// Fails the running test function with every fault in `window`.
#define QVERIFY_LAYOUT(window)                                                                                         \
    do {                                                                                                               \
        const QStringList layoutFaults_ = quillory::test::auditLayout(window);                                         \
        QVERIFY2(layoutFaults_.isEmpty(), qPrintable(QLatin1String("\n") + layoutFaults_.join(QLatin1Char('\n'))));    \
    } while (false)
