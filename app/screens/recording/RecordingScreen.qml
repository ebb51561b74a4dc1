import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory

// Stand-in for the recording screen until it exists: shows the session it
// was opened with and goes back. Arguments as the real screen takes them.
Page {
    id: root
    property var session: ({})
    property int startIdx: 0
    property int startSec: 0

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
                text: root.session && root.session.title ? root.session.title : ""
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
        text: root.startIdx + " · " + root.startSec
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 28
        color: C.muted
    }
}
