import QtQuick
import Quillory

// Keeps the line being played in view of a transcript list: a jump brings
// it into view; while it moves on, the list scrolls just enough to keep it
// in view as long as the previous line was in view, so a user who scrolled
// elsewhere is left alone until the next jump.
QtObject {
    id: root
    property ListView list
    property var playback
    // The row of the line being played, -1 for none.
    property int row: -1
    property bool jumpPending: false
    property int shownRow: -1

    function inView(r) {
        const item = r >= 0 ? list.itemAtIndex(r) : null
        if (!item)
            return false
        return item.y + item.height > list.contentY && item.y < list.contentY + list.height
    }

    onRowChanged: {
        if (row < 0) {
            shownRow = -1
            return
        }
        if (jumpPending) {
            jumpPending = false
            list.positionViewAtIndex(row, ListView.Center)
        } else if (inView(shownRow)) {
            list.positionViewAtIndex(row, ListView.Contain)
        }
        shownRow = row
    }

    property Connections jumps: Connections {
        target: root.playback
        function onJumped() {
            root.jumpPending = true
            // A jump within the line being played moves no row.
            Qt.callLater(() => {
                if (root.jumpPending && root.row >= 0) {
                    root.jumpPending = false
                    root.list.positionViewAtIndex(root.row, ListView.Center)
                }
            })
        }
    }
}
