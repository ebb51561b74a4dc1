import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The mini bar: the whole small window while recording. A press anywhere
// outside its buttons moves the window.
Rectangle {
    id: root
    property var screenState
    readonly property var rec: screenState.recorder
    readonly property bool paused: rec ? rec.paused : false

    color: C.surface

    MouseArea {
        objectName: "miniDrag"
        anchors.fill: parent
        onPressed: {
            const w = root.Window.window
            if (w)
                w.startSystemMove()
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 10
        spacing: 12

        RecordingDot {
            objectName: "miniDot"
            still: root.paused
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                FigureText {
                    objectName: "miniClock"
                    text: root.screenState.clockText
                    pixelSize: 22
                    bold: true
                }
                // Chunks held back by an upload outage (one chunk on its way
                // after each rotation is no news).
                Label {
                    objectName: "miniPending"
                    Layout.fillWidth: true
                    visible: root.rec !== null
                             && (root.rec.pendingCount > 1 || (root.rec.pendingCount > 0 && root.rec.uploadError === "network"))
                    text: I18n.tr("rec_pending", {n: root.rec ? root.rec.pendingCount : 0})
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: C.warn
                    elide: Text.ElideRight
                }
            }
            // The title, or what keeps audio from being written.
            Label {
                objectName: "miniTitle"
                readonly property string problem: root.rec ? root.rec.captureErrorKey : ""
                Layout.fillWidth: true
                text: problem === "" ? root.screenState.title : I18n.tr(problem)
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: problem === "" ? C.muted : C.live
                elide: Text.ElideRight
            }
            LevelMeter {
                Layout.fillWidth: true
                Layout.preferredHeight: 18
                recorder: root.rec
                color: root.paused ? C.line : C.live
            }
        }
        RoundButton {
            objectName: "miniPause"
            enabled: !root.screenState.stopping
            flat: true
            ToolTip.visible: hovered && root.visible
            ToolTip.text: I18n.tr(root.paused ? "resume" : "pause")
            contentItem: Icon { name: root.paused ? "play_arrow" : "pause"; size: 22; color: C.onSurface }
            onClicked: root.screenState.togglePause()
        }
        RoundButton {
            id: stopButton
            objectName: "miniStop"
            enabled: !root.screenState.stopping
            ToolTip.visible: hovered && root.visible && enabled
            ToolTip.text: I18n.tr("stop_and_summarize")
            background: Rectangle {
                radius: width / 2
                color: Qt.rgba(C.live.r, C.live.g, C.live.b, stopButton.enabled ? 1 : 0.5)
                FocusRing { control: stopButton }
            }
            contentItem: Icon { name: "stop"; size: 22; color: "white" }
            onClicked: root.screenState.stopRecording()
        }
        RoundButton {
            objectName: "miniExpand"
            flat: true
            ToolTip.visible: hovered && root.visible
            ToolTip.text: I18n.tr("rec_expand")
            contentItem: Icon { name: "open_in_full"; size: 20; color: C.onSurface }
            onClicked: root.screenState.expand()
        }
    }
}
