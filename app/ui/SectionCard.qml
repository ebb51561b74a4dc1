import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// A titled card: icon and bold title (and an optional action) over the body.
// Children go into the body, a column aligned to the leading edge.
Card {
    id: root
    property string icon
    property string title
    property Item action: null
    default property alias content: body.data

    padding: 16
    topPadding: root.action ? 8 : 14

    contentItem: ColumnLayout {
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Icon {
                name: root.icon
                size: 18
                color: C.accent
                visible: root.icon !== ""
            }
            Label {
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Bold
                color: C.onSurface
                elide: Text.ElideRight
            }
            Item {
                visible: root.action !== null
                implicitWidth: root.action ? root.action.implicitWidth : 0
                implicitHeight: root.action ? root.action.implicitHeight : 0
                data: root.action ? [root.action] : []
            }
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 8
        }
    }
}
