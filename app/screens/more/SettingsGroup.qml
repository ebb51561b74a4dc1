import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// A muted small heading above a card that holds the rows.
ColumnLayout {
    id: root
    property string title
    default property alias rows: box.data

    Layout.fillWidth: true
    spacing: 6

    Label {
        Layout.leftMargin: 4
        text: root.title
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: C.muted
    }
    Card {
        Layout.fillWidth: true
        padding: 0
        topPadding: 4
        bottomPadding: 4
        contentItem: ColumnLayout {
            id: box
            spacing: 0
        }
    }
}
