import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The previews' app bar: back, the document's name on one line, then the
// actions given as children.
Item {
    id: root
    property string title
    // Of the back arrow and the title (white over a camera picture).
    property color tint: C.onSurface
    default property alias actions: actionRow.data

    implicitHeight: 60
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 8
        spacing: 0
        IconButton {
            objectName: "back"
            contentItem: Icon { name: "arrow_back"; size: 24; color: root.tint }
            onClicked: NavKey.pop()
        }
        Label {
            Layout.fillWidth: true
            text: root.title
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: root.tint
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        RowLayout {
            id: actionRow
            spacing: 0
        }
    }
}
