import QtQuick
import Quillory

// Scrolls `flickable` so that the item inside it that holds the keyboard
// focus is in view: on a desktop, Tab moves the focus below the fold too.
// Works on a ListView as well (its origin and margins bound the scroll).
Item {
    id: root
    // Out of any layout it sits in; it only watches.
    visible: false
    required property Flickable flickable
    property real margin: 12
    // Room kept below the focused item, e.g. for a floating button.
    property real bottomMargin: margin
    readonly property Item focused: flickable && flickable.Window.window ? flickable.Window.window.activeFocusItem : null
    onFocusedChanged: reveal()

    // A ListView adds a row that scrolls back into view after the others;
    // Shift+Tab would jump over it.
    Connections {
        target: root.flickable ? root.flickable.contentItem : null
        function onChildrenChanged() {
            if (root.flickable.itemAtIndex !== undefined)
                Qt.callLater(TabOrder.sortRows, root.flickable)
        }
    }

    function holds(item) {
        for (let p = item ? item.parent : null; p; p = p.parent)
            if (p === flickable.contentItem)
                return true
        return false
    }
    function reveal() {
        const item = root.focused
        if (!holds(item))
            return
        const top = item.mapToItem(flickable.contentItem, 0, 0).y
        const bottom = top + item.height
        let y = flickable.contentY
        if (bottom + bottomMargin > y + flickable.height)
            y = bottom + bottomMargin - flickable.height
        if (top - margin < y)
            y = top - margin
        const first = flickable.originY - flickable.topMargin
        const last = Math.max(first, flickable.originY + flickable.contentHeight + flickable.bottomMargin - flickable.height)
        flickable.contentY = Math.max(first, Math.min(y, last))
    }
}
