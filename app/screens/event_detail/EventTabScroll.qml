import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One tab of the event page: a scrolling column with pull-to-refresh.
// Children go into the column.
Item {
    id: root
    property var screenState
    default property alias content: column.data
    readonly property alias flickable: flick

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true
        ColumnLayout {
            id: column
            x: 16
            y: 12
            width: flick.width - 32
            spacing: 12
        }
        ScrollBar.vertical: ScrollBar {}
    }
    KeepFocusInView {
        flickable: flick
    }
    PullToRefresh {
        flickable: flick
        action: () => root.screenState.refresh()
    }
}
