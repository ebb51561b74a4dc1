import QtQuick
import QtQuick.Layouts
import Quillory

// A muted figure pill of the sessions tab.
Rectangle {
    id: root
    property string icon
    property string text

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 28
    radius: 14
    color: C.sunk

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 5
        EventIcon { icon: root.icon; size: 14; color: C.muted }
        Text {
            text: root.text
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: C.muted
        }
    }
}
