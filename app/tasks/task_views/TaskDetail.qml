import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One detail of a task card: an icon and one line of text, cut with an
// ellipsis; `accent` details are links. A button, not a tap handler: a
// press on an overlay above never reaches it, and Tab and Space do.
AbstractButton {
    id: root
    property string iconName
    property bool accent: false
    property real maxWidth: 400
    signal activated()

    enabled: accent
    focusPolicy: accent ? Qt.StrongFocus : Qt.NoFocus
    hoverEnabled: accent
    padding: 0
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    Accessible.name: text
    onClicked: activated()
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()

    contentItem: RowLayout {
        id: row
        spacing: 4
        Icon { name: root.iconName; size: 13; color: root.accent ? C.accent : C.muted }
        Label {
            Layout.maximumWidth: Math.max(40, root.maxWidth - 17)
            text: root.text
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.underline: root.accent && root.hovered
            color: root.accent ? C.accent : C.muted
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    background: Rectangle {
        x: -3
        y: -2
        width: parent.width + 6
        height: parent.height + 4
        radius: 4
        color: "transparent"
        border.width: root.visualFocus ? 2 : 0
        border.color: C.scheme.primary
    }

    HoverHandler {
        enabled: root.accent
        cursorShape: Qt.PointingHandCursor
    }
}
