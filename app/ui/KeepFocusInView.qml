import QtQuick

// Scrolls `flickable` so that the item inside it that holds the keyboard
// focus is in view: on a desktop, Tab moves the focus below the fold too.
Item {
    id: root
    required property Flickable flickable
    property real margin: 12
    readonly property Item focused: flickable && flickable.Window.window ? flickable.Window.window.activeFocusItem : null
    onFocusedChanged: reveal()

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
        if (bottom + margin > y + flickable.height)
            y = bottom + margin - flickable.height
        if (top - margin < y)
            y = top - margin
        const last = Math.max(0, flickable.contentHeight - flickable.height)
        flickable.contentY = Math.max(0, Math.min(y, last))
    }
}
