import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory

// Stand-in for the event page until that screen is built: shows the name
// it was opened with and goes back. Arguments as the real page takes them.
Page {
    id: root
    property string eventId
    property string name
    property bool single: false

    background: Rectangle { color: "transparent" }

    header: Item {
        implicitHeight: 60
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 16
            ToolButton {
                contentItem: Icon { name: "arrow_back"; size: 24; color: C.onSurface }
                onClicked: NavKey.pop()
            }
            Text {
                Layout.fillWidth: true
                text: root.name
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.bold: true
                color: C.onSurface
                elide: Text.ElideRight
            }
        }
    }
}
