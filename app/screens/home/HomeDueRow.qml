import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One due task: its text, the due pill and the event, with edit and delete.
Item {
    id: root
    property var task: ({})
    signal editRequested()
    // A hairline above every row but the first.
    property bool divided: false
    Rectangle {
        z: 1
        x: 14
        width: root.width - 28
        height: 1
        visible: root.divided
        color: C.line
    }
    signal deleteRequested()

    implicitHeight: row.implicitHeight + 20

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 14
        anchors.rightMargin: 4
        spacing: 4
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                Layout.fillWidth: true
                text: root.task.text || ""
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: C.onSurface
                wrapMode: Text.Wrap
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                DueBadge { dueAt: root.task.dueAt; closed: false }
                Text {
                    Layout.fillWidth: true
                    text: root.task.event || ""
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: C.muted
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
        IconButton {
            objectName: "editTask"
            contentItem: Icon { name: "edit"; size: 20; color: C.muted }
            Accessible.name: I18n.tr("edit_task")
            ToolTip.visible: hovered || visualFocus
            ToolTip.text: I18n.tr("edit_task")
            onClicked: root.editRequested()
        }
        IconButton {
            objectName: "deleteTask"
            contentItem: Icon { name: "delete_outline"; size: 20; color: C.live }
            Accessible.name: I18n.tr("delete_task")
            ToolTip.visible: hovered || visualFocus
            ToolTip.text: I18n.tr("delete_task")
            onClicked: root.deleteRequested()
        }
    }
}
