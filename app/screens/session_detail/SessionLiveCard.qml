import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory

// A recording that runs elsewhere: continue it on this computer, or finish it.
SectionCard {
    id: root
    property var pageState

    icon: "sensors"
    title: I18n.tr("rec_not_here")

    Label {
        Layout.fillWidth: true
        text: I18n.tr("rec_not_here_text")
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
