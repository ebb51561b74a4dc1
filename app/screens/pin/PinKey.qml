import QtQuick
import QtQuick.Controls.Material
import Quillory

// One round key of the PIN pad (76 x 76): a digit, or an icon. Never takes
// the keyboard focus, so typed digits keep reaching the pad.
AbstractButton {
    id: root
    property string label
    property string iconName

    implicitWidth: 76
    implicitHeight: 76
    focusPolicy: Qt.NoFocus
    Accessible.name: label !== "" ? label : iconName

    background: Rectangle {
        radius: width / 2
        color: root.pressed ? C.accentSoft : (root.label !== "" ? C.sunk : "transparent")
        Behavior on color { ColorAnimation { duration: 90 } }
    }
    contentItem: Item {
        Label {
            anchors.centerIn: parent
            visible: root.label !== ""
            text: root.label
            font.family: Theme.fontFamily
            font.pixelSize: 28
            font.weight: Font.Medium
            color: C.onSurface
        }
        Icon {
            anchors.centerIn: parent
            visible: root.iconName !== ""
            name: root.iconName
            size: 28
            color: C.onSurface
        }
    }
}
