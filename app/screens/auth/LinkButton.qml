import QtQuick
import QtQuick.Controls.Material
import Quillory

// A text button (optional leading icon) that is exactly as wide as its
// label: the sign-in screens' links, resend and language buttons.
AbstractButton {
    id: root
    property string iconName
    property int iconSize: 18
    property color tint: C.accent

    implicitWidth: row.implicitWidth + leftPadding + rightPadding
    implicitHeight: Math.max(40, row.implicitHeight + topPadding + bottomPadding)
    leftPadding: 10
    rightPadding: 10
    topPadding: 6
    bottomPadding: 6
    font.family: Theme.fontFamily
    font.pixelSize: 15
    font.weight: Font.DemiBold
    Accessible.name: text

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            Icon {
                visible: root.iconName !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: root.iconName
                size: root.iconSize
                color: root.tint
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font: root.font
                color: root.enabled ? root.tint : C.muted
            }
        }
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: root.tint
            opacity: !root.enabled ? 0 : root.pressed ? 0.12 : root.hovered || root.visualFocus ? 0.08 : 0
        }
        FocusRing {
            radius: 13
            control: root
        }
    }
}
