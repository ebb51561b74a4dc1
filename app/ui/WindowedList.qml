import QtQuick
import Quillory

// The rows of a list that sits inside a scrolling page among other content
// (a column in `flickable`): it takes the list's whole height in the page,
// but a list view of the page's height follows the part that is in view, so
// only the rows on screen plus a cache exist, however many the model holds.
Item {
    id: root
    // The page's scroller; without one the rows start at the top.
    property Flickable flickable: null
    property alias model: view.model
    property alias delegate: view.delegate
    property alias spacing: view.spacing
    property alias cacheBuffer: view.cacheBuffer
    readonly property alias count: view.count
    readonly property alias view: view

    implicitHeight: count > 0 ? view.contentHeight : 0

    ListView {
        id: view
        objectName: "windowedRows"
        width: root.width
        interactive: false
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 400
        // The top of the part in view, inside the list.
        property real windowTop: 0
        y: windowTop
        height: Math.max(0, Math.min(root.height - windowTop, root.flickable ? root.flickable.height : root.height))
        onContentHeightChanged: Qt.callLater(root.place)
        onCountChanged: Qt.callLater(root.place)
    }

    function place() {
        let top = 0
        if (flickable && flickable.contentItem && root.parent) {
            const inPage = root.mapToItem(flickable.contentItem, 0, 0).y
            top = Math.max(0, Math.min(flickable.contentY - inPage, root.height - flickable.height))
        }
        view.windowTop = Math.max(0, top)
        view.contentY = view.originY + view.windowTop
    }

    // Where the list sits in the page moves with whatever stands above it.
    onYChanged: place()
    onHeightChanged: place()
    Connections {
        target: root.parent
        function onYChanged() { root.place() }
    }
    // Rows made while scrolling up join the end of the list's children; Tab
    // follows the children, so they are put back in the order of the rows.
    Connections {
        target: view.contentItem
        function onChildrenChanged() { Qt.callLater(TabOrder.sortRows, view) }
    }
    Connections {
        target: root.flickable
        function onContentYChanged() { root.place() }
        function onHeightChanged() { root.place() }
    }
    Component.onCompleted: place()
}
