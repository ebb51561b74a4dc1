import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// A draft session: record it live or upload a recording (a viewer is only
// told that nothing is recorded yet).
Flickable {
    id: root
    property var pageState

    contentHeight: column.implicitHeight + 32
    clip: true

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 24

        SessionHead {
            Layout.fillWidth: true
            pageState: root.pageState
        }

        EmptyState {
            Layout.fillWidth: true
            Layout.topMargin: 24
            icon: root.pageState.ro ? "mic_off" : "mic"
            title: I18n.tr(root.pageState.ro ? "session_not_recorded" : "session_ready_title")
            text: root.pageState.ro ? "" : I18n.tr("session_ready_text")
        }

        RowLayout {
            objectName: "draftActions"
            Layout.fillWidth: true
            visible: root.pageState.draftActions && root.pageState.uploadLabel === ""
            spacing: 12
            AsyncButton {
                objectName: "recordLive"
                Layout.fillWidth: true
                text: I18n.tr("record_live")
                iconName: "fiber_manual_record"
                color: C.live
                task: () => root.pageState.recordLive()
            }
            AsyncButton {
                objectName: "uploadAudio"
                Layout.fillWidth: true
                outlined: true
                text: I18n.tr("upload_audio")
                iconName: "upload_file"
                task: () => root.pageState.uploadAudio()
            }
        }

        ColumnLayout {
            objectName: "uploadProgress"
            Layout.fillWidth: true
            visible: root.pageState.uploadLabel !== ""
            spacing: 8
            Label {
                Layout.fillWidth: true
                text: root.pageState.uploadLabel
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: C.onSurface
            }
            ProgressBar {
                Layout.fillWidth: true
                from: 0
                to: 1
                value: root.pageState.uploadFraction
            }
        }
    }
}
