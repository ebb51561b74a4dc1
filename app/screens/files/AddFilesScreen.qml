import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Adding files to one event (or to none): the documents panel for it.
Page {
    id: root
    objectName: "AddFilesScreen"
    property string eventId
    property string targetName

    background: Rectangle { color: C.scheme.background }

    header: Item {
        implicitHeight: 64
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 16
            spacing: 4
            IconButton {
                objectName: "back"
                contentItem: Icon { name: "arrow_back"; size: 24; color: C.onSurface }
                onClicked: NavKey.pop()
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label {
                    Layout.fillWidth: true
                    text: I18n.tr("files_add_title")
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.bold: true
                    color: C.onSurface
                    elide: Text.ElideRight
                }
                Label {
                    Layout.fillWidth: true
                    text: root.targetName
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: C.muted
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }

    EventDocs {
        anchors.fill: parent
        eventId: root.eventId
    }
}
