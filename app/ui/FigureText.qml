import QtQuick
import Quillory

// A short text of digits (a clock, a time label) in tabular figures: where
// the font's digits differ in width, each digit sits in a cell of the widest
// one's width, so the text does not jitter as it changes.
Item {
    id: root
    property string text
    property real pixelSize: 14
    property bool bold: false
    property color color: C.onSurface
    readonly property real cell: Figures.digitCell(Theme.fontFamily, pixelSize, bold)

    implicitWidth: cell > 0 ? row.implicitWidth : plain.implicitWidth
    implicitHeight: plain.implicitHeight

    Text {
        id: plain
        visible: root.cell <= 0
        text: root.text
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: root.pixelSize
        font.bold: root.bold
        color: root.color
    }
    Row {
        id: row
        visible: root.cell > 0
        Repeater {
            model: root.cell > 0 ? root.text.split("") : []
            Text {
                required property string modelData
                width: modelData >= "0" && modelData <= "9" ? root.cell : implicitWidth
                horizontalAlignment: Text.AlignHCenter
                text: modelData
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: root.pixelSize
                font.bold: root.bold
                color: root.color
            }
        }
    }
}
