import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One action tile of the panel: an icon over its label.
ItemDelegate {
    id: root
    focusPolicy: Qt.StrongFocus // Tab reaches the row
    property string iconName
    property string label

    Layout.fillWidth: true
    Layout.preferredWidth: 1
    padding: 12
    opacity: enabled ? 1 : 0.45
    background: Rectangle {
        radius: 14
        color: root.down ? C.accentSoft : C.surface
        // The focus ring while the keyboard moves through the list.
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? C.scheme.primary : C.line
    }
    contentItem: ColumnLayout {
        spacing: 6
        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: root.iconName
            outlined: true
            size: 26
            color: C.accent
        }
        Label {
            Layout.fillWidth: true
            text: root.label
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: C.onSurface
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
