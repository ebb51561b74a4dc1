import QtQuick
import QtQuick.Controls.Material
import Quillory

// A tool button (back arrow, bell, row actions) with the focus ring of the
// other controls: Material's own focus shade alone is hard to see.
ToolButton {
    id: control

    FocusRing {
        readonly property bool round: control.contentItem && control.contentItem.width <= control.contentItem.height
        control: control
        anchors.fill: undefined
        anchors.centerIn: parent
        width: round ? Math.min(parent.width, parent.height) - 4 : parent.width - 2
        height: round ? width : parent.height - 2
        radius: round ? width / 2 : 6
        z: 1
    }
}
