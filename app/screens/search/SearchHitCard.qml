import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One matching passage: the session's title, its event and time, the text.
ItemDelegate {
    id: root
    objectName: "searchHit"
    focusPolicy: Qt.StrongFocus // Tab reaches the row
    required property int index
    required property string title
    required property string eventLine
    required property string snippet

    padding: 16
    background: Rectangle {
        color: root.hovered || root.visualFocus ? C.accentSoft : C.surface
        radius: 14
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? C.accent : C.line
    }
    Accessible.name: title

    contentItem: ColumnLayout {
        spacing: 0
        Label {
            Layout.fillWidth: true
            text: root.title
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.bold: true
            color: C.onSurface
            elide: Text.ElideRight
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: 2
            text: root.eventLine
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: C.muted
            elide: Text.ElideRight
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: 6
            text: root.snippet
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            lineHeight: 1.5
            color: C.onSurface
            wrapMode: Text.Wrap
        }
    }

    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
}
