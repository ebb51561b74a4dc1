import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// A session the service is working on: title with its status, the event
// below, and (unless it is still recording) the processing bar.
ItemDelegate {
    id: root
    focusPolicy: Qt.StrongFocus // Tab reaches the row
    property var session: ({})

    padding: 14
    hoverEnabled: true
    Accessible.name: session.title || ""

    background: Rectangle {
        radius: 14
        color: C.surface
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? C.accent : C.line
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: C.onSurface
            opacity: root.pressed ? 0.08 : root.hovered ? 0.04 : 0
        }
    }

    contentItem: ColumnLayout {
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                Layout.fillWidth: true
                text: root.session.title || ""
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: C.onSurface
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            StatusBadge { status: root.session.status || "" }
        }
        Text {
            Layout.fillWidth: true
            visible: text !== ""
            text: root.session.event || ""
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: C.muted
            elide: Text.ElideRight
        }
        JobProgress {
            objectName: "activeProgress"
            Layout.fillWidth: true
            visible: root.session.bar === true
            status: root.session.status || ""
            progress: root.session.progress || 0
            barHeight: 6
        }
    }
}
