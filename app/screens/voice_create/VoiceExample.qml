import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One example sentence: the kind's icon and the sentence in quotation marks.
ItemDelegate {
    id: root
    focusPolicy: Qt.StrongFocus // Tab reaches the row
    property string kind
    padding: 12
    hoverEnabled: true
    Accessible.name: text

    background: Rectangle {
        radius: 12
        color: C.sunk
        border.width: root.visualFocus ? 2 : 0
        border.color: C.accent
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: C.onSurface
            opacity: root.pressed ? 0.08 : root.hovered ? 0.04 : 0
        }
    }
    contentItem: RowLayout {
        spacing: 10
        opacity: root.enabled ? 1 : 0.6
        EventIcon { icon: EventRules.kindIcon(root.kind); size: 20; color: C.accent }
        Text {
            Layout.fillWidth: true
            text: root.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: C.onSurface
            wrapMode: Text.Wrap
        }
    }
}
