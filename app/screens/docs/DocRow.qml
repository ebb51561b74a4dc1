import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One document of the panel: thumbnail, name, size · date (· from a link)
// and, unless read-only, its delete button. A tap opens the preview.
ItemDelegate {
    id: root
    focusPolicy: Qt.StrongFocus // Tab reaches the row
    required property var doc
    required property string name
    property bool readOnly: false
    signal deleteAsked()

    padding: 12
    background: Rectangle {
        radius: 14
        color: root.down ? C.sunk : C.surface
        // The focus ring while the keyboard moves through the list.
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? C.scheme.primary : C.line
    }
    contentItem: RowLayout {
        spacing: 12
        DocThumb {
            doc: root.doc
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: root.name
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: C.onSurface
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                // Worded again when the language changes.
                text: I18n.lang !== "" ? DocRules.subtitle(root.doc, true) : ""
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: C.muted
                elide: Text.ElideRight
            }
        }
        IconButton {
            objectName: "deleteDoc"
            visible: !root.readOnly
            ToolTip.text: I18n.tr("delete")
            ToolTip.visible: hovered
            contentItem: Icon { name: "delete"; outlined: true; size: 22; color: C.live }
            onClicked: root.deleteAsked()
        }
    }
}
