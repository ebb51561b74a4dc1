import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The bottom bar of the event page, as the state's `bar` names it.
Item {
    id: root
    property var screenState
    readonly property string bar: screenState.bar

    objectName: "bottomBar"
    implicitHeight: bar === "none" ? 0 : content.implicitHeight + 24
    visible: bar !== "none"

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 16

        // Viewer or ended: a note on the sunk colour.
        Rectangle {
            objectName: "noteBar"
            Layout.fillWidth: true
            visible: root.bar === "viewer" || root.bar === "ended"
            implicitHeight: Math.max(48, noteRow.implicitHeight + 16)
            radius: 12
            color: C.sunk
            RowLayout {
                id: noteRow
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 6
                spacing: 10
                EventIcon {
                    icon: root.bar === "viewer" ? "share_outlined" : "flag_outlined"
                    size: 18
                    color: C.muted
                }
                Text {
                    objectName: "noteText"
                    Layout.fillWidth: true
                    text: root.bar === "viewer" ? root.screenState.sharedByText : root.screenState.endedText
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: C.muted
                    wrapMode: Text.Wrap
                }
                AsyncButton {
                    objectName: "reopenButton"
                    visible: root.bar === "ended"
                    flat: true
                    iconName: "undo"
                    text: I18n.tr("event_reopen")
                    task: () => root.screenState.reopen()
                }
            }
        }

        // A single meeting's upload: its label over a 6-point bar.
        ColumnLayout {
            objectName: "uploadProgress"
            Layout.fillWidth: true
            visible: root.bar === "upload"
            spacing: 8
            Text {
                objectName: "uploadLabel"
                text: root.screenState.uploadLabel
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: C.onSurface
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 6
                radius: 3
                color: C.sunk
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, root.screenState.uploadProgress))
                    height: parent.height
                    radius: 3
                    color: C.accent
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            visible: root.bar === "record"
            spacing: 10
            AsyncButton {
                objectName: "recordButton"
                Layout.fillWidth: true
                iconName: "fiber_manual_record"
                text: I18n.tr("record_live")
                color: C.live
                task: () => root.screenState.recordLive()
            }
            AsyncButton {
                objectName: "uploadButton"
                Layout.fillWidth: true
                outlined: true
                iconName: "upload_file"
                text: I18n.tr("upload_audio")
                task: () => root.screenState.uploadAudio()
            }
        }

        AsyncButton {
            objectName: "newSessionButton"
            Layout.fillWidth: true
            visible: root.bar === "new_session"
            iconName: "add"
            text: I18n.tr("new_session")
            task: () => root.screenState.addSession()
        }
    }
}
