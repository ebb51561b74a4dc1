import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory

// One detail of a task card: an icon and one line of text, cut with an
// ellipsis; `accent` details are links (activated by a tap).
RowLayout {
    id: root
    property string icon
    property string text
    property bool accent: false
    property real maxWidth: 400
    signal activated()
    spacing: 4
    height: implicitHeight

    Icon { name: root.icon; size: 13; color: root.accent ? C.accent : C.muted }
    Label {
        Layout.maximumWidth: Math.max(40, root.maxWidth - 17)
        text: root.text
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: root.accent ? C.accent : C.muted
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    TapHandler {
        enabled: root.accent
        cursorShape: Qt.PointingHandCursor
        onTapped: root.activated()
    }
}
