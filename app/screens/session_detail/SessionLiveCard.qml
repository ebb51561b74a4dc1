import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// A session whose recording has not been finished: where it was recorded,
// what of it is still being sent from here, and (unless this computer is
// finishing it already) continue it here, or finish it.
SectionCard {
    id: root
    property var pageState

    icon: root.pageState.liveCard === "elsewhere" ? "sensors" : "computer"
    title: root.pageState.liveTitle

    Label {
        objectName: "liveText"
        Layout.fillWidth: true
        text: root.pageState.liveText
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 14
        color: C.muted
        wrapMode: Text.Wrap
    }
    ColumnLayout {
        Layout.fillWidth: true
        visible: root.pageState.liveActions
        spacing: 8
        AppButton {
            objectName: "continueHere"
            Layout.fillWidth: true
            text: I18n.tr("rec_continue_here")
            iconName: "mic"
            tint: C.live
            onClicked: root.pageState.continueRecording()
        }
        AsyncButton {
            objectName: "finishNow"
            Layout.fillWidth: true
            outlined: true
            text: I18n.tr("rec_finish_now")
            iconName: "stop"
            task: () => root.pageState.finishRecording()
        }
    }
}
