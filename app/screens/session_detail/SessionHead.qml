import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The head line of a session: its status badge, then source, speaker and
// duration in one muted line.
ColumnLayout {
    id: root
    property var pageState

    spacing: 8

    StatusBadge {
        status: root.pageState.status
    }
    Label {
        Layout.fillWidth: true
        text: root.pageState.headLine
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: C.muted
        elide: Text.ElideRight
    }
}
