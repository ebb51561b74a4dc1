import QtQuick
import QtQuick.Controls.Material
import Quillory

// One transcript row inside the card drawn by Lines: the start time in a
// fixed column, then the segment's text (selectable, plain).
Item {
    id: root
    required property int idx
    required property int startSec
    required property string text
    required property string time
    property real sideMargin: 16
    property bool active: false
    property bool chrome: true
    property var tapAction: null

    implicitHeight: Math.max(label.implicitHeight, body.implicitHeight) + 12

    // The card's sides and surface behind the row.
    Rectangle {
        x: root.sideMargin
        width: parent.width - 2 * root.sideMargin
        height: parent.height
        color: root.chrome ? C.surface : "transparent"
        Rectangle { visible: root.chrome; width: 1; height: parent.height; color: C.line }
        Rectangle { visible: root.chrome; x: parent.width - 1; width: 1; height: parent.height; color: C.line }
        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: 6
            anchors.rightMargin: 6
            radius: 8
            visible: root.active
            color: C.accentSoft
        }
    }

    FigureText {
        id: label
        objectName: "lineTime_" + root.startSec
        x: root.sideMargin + 16
        y: 8
        width: 52
        text: root.time
        pixelSize: 12.5
        color: C.accent
        TapHandler {
            enabled: typeof root.tapAction === "function"
            onTapped: root.tapAction(root.startSec)
        }
    }
    TextEdit {
        id: body
        x: root.sideMargin + 16 + 52
        y: 6
        width: parent.width - x - root.sideMargin - 16
        text: root.text
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: 14
        color: C.onSurface
        selectionColor: C.accentSoft
        selectedTextColor: C.onSurface
    }
}
