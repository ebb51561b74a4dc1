import QtQuick
import QtQuick.Controls
import Quillory

// Test harness: one task list with the inputs the test sets.
Rectangle {
    id: root
    width: 480
    height: 860
    color: C.scheme.surface
    property alias list: views

    Flickable {
        id: scroller
        objectName: "listScroller"
        anchors.fill: parent
        contentHeight: views.implicitHeight + 32
        TaskViews {
            id: views
            x: 16
            y: 16
            width: root.width - 32
            flickable: scroller
        }
    }
}
