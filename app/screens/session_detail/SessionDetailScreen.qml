import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory

// Stand-in for the session page until that screen is built: shows the
// title and start second it was opened with and goes back. Arguments as the
// real page takes them.
Page {
    id: root
    property string sessionId
    // A second of the recording (search hits only), or null.
    property var startSec: null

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
                text: root.title
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.bold: true
                color: C.onSurface
                elide: Text.ElideRight
            }
        }
    }

    Text {
        anchors.centerIn: parent
        visible: root.startSec !== null && root.startSec !== undefined
        text: visible ? Math.floor(root.startSec / 60) + ":" + String(root.startSec % 60).padStart(2, "0") : ""
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 28
        color: C.muted
    }
}
