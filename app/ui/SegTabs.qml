import QtQuick
import Quillory

// The segmented track for a tab controller (a SwipeView, or anything with
// `currentIndex`). The thumb follows a swipe: its position is the
// controller's scroll offset in pages. Preferred height 52, so it can stand
// as the bottom bar of an app bar.
Item {
    id: root
    property var controller: null
    property var labels: []
    readonly property real position: {
        const c = controller
        if (!c)
            return 0
        const view = c.contentItem
        if (view && view.contentX !== undefined && view.width > 0)
            return (view.contentX - (view.originX || 0)) / view.width
        return c.currentIndex || 0
    }

    implicitHeight: 52
    implicitWidth: track.implicitWidth + 32

    SegTrack {
        id: track
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        position: root.position
        choices: (root.labels || []).map(l => ({label: l, icon: ""}))
        onTapped: index => {
            if (root.controller)
                root.controller.currentIndex = index
        }
    }
}
