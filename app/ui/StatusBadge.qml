import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// A session status pill: icon and "st_" + status in the status's colours.
Rectangle {
    id: root
    property string status
    readonly property var style: UiRules.statusStyle(status, C.dark)

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 24
    radius: height / 2
    color: style.background

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Icon {
            name: root.style.icon
            outlined: root.style.outlined
            size: 12
            color: root.style.foreground
        }
        Label {
            text: void I18n.lang, UiRules.statusLabel(root.status)
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            // A deeper shade in light, for 4.5:1 on the pill.
            color: C.dark ? root.style.foreground : Qt.darker(root.style.foreground, 1.2)
        }
    }
}
