import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The recording panel of the full view: dot, clock, upload counts, level
// meter, input line, warnings, pause or resume and stop.
Card {
    id: root
    property var screenState
    readonly property var rec: screenState.recorder
    readonly property bool paused: rec ? rec.paused : false
    readonly property bool busy: screenState.starting || screenState.stopping

    contentItem: ColumnLayout {
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            RecordingDot {
                objectName: "fullDot"
                still: root.paused || root.screenState.starting
            }
            FigureText {
                objectName: "clock"
                Layout.fillWidth: true
                text: root.screenState.clockText
                pixelSize: 34
                bold: true
            }
            ColumnLayout {
                spacing: 2
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    spacing: 4
                    Icon { name: "cloud_done"; size: 16; color: C.muted }
                    Label {
                        objectName: "sentCount"
                        text: I18n.tr("rec_sent", {n: root.rec ? root.rec.sentCount : 0})
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: C.muted
                    }
                }
                Label {
                    objectName: "pendingCount"
                    Layout.alignment: Qt.AlignRight
                    visible: root.rec !== null && root.rec.pendingCount > 0
                    text: I18n.tr("rec_pending", {n: root.rec ? root.rec.pendingCount : 0})
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: C.warn
                }
            }
        }

        LevelMeter {
            objectName: "fullMeter"
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            recorder: root.rec
            color: root.paused ? C.line : C.live
        }

        Label {
            objectName: "startingText"
            Layout.fillWidth: true
            visible: root.screenState.starting
            text: I18n.tr("rec_starting")
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: C.muted
        }
        RowLayout {
            objectName: "inputLine"
            Layout.fillWidth: true
            visible: !root.screenState.starting
            spacing: 6
            Icon {
                name: root.rec && root.rec.systemAudio ? "speaker" : "mic"
                size: 18
                color: C.muted
            }
            // One line: a long input name is cut, never what is recorded
            // besides it ("and the computer's sound").
            Label {
                id: source
                objectName: "inputText"
                readonly property string key: root.rec && root.rec.systemAudio ? "rec_src_both" : "rec_src_mic"
                Layout.fillWidth: true
                text: I18n.tr(key, {mic: micName.elidedText})
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: C.onSurface
                elide: Text.ElideRight
                TextMetrics {
                    id: frame
                    font: source.font
                    text: I18n.tr(source.key, {mic: ""})
                }
                TextMetrics {
                    id: micName
                    font: source.font
                    text: root.rec && root.rec.inputName !== "" ? root.rec.inputName : "-"
                    elide: Text.ElideRight
                    elideWidth: Math.max(24, source.width - frame.advanceWidth - 12)
                }
            }
        }

        Banner2 {
            objectName: "screenDenied"
            Layout.fillWidth: true
            shown: root.rec !== null && root.rec.startWarning === "screen_denied"
            warn: true
            icon: "volume_off"
            text: I18n.tr("rec_screen_denied")
        }
        // Nothing is being written: said as what it is, apart from uploads.
        Banner2 {
            objectName: "captureWarn"
            readonly property string cause: root.rec ? root.rec.captureError : ""
            Layout.fillWidth: true
            shown: cause !== ""
            icon: cause === "mic" ? "mic_off" : "disc_full"
            text: cause === "" ? "" : I18n.tr(root.rec.captureErrorKey)
        }
        Banner2 {
            objectName: "diskLow"
            Layout.fillWidth: true
            shown: root.rec !== null && root.rec.diskLow && root.rec.captureError === ""
            warn: true
            icon: "storage"
            text: I18n.tr("rec_disk_low", {n: root.rec ? root.rec.lowDiskMinutes : 0})
        }
        Banner2 {
            objectName: "netWarn"
            Layout.fillWidth: true
            shown: root.rec !== null && root.rec.uploadError === "network"
            warn: true
            icon: "wifi_off"
            text: I18n.tr("rec_net_warn")
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            AppButton {
                objectName: "pauseButton"
                Layout.fillWidth: true
                outlined: true
                enabled: !root.busy
                text: I18n.tr(root.paused ? "resume" : "pause")
                iconName: root.paused ? "play_arrow" : "pause"
                onClicked: root.screenState.togglePause()
            }
            AppButton {
                objectName: "stopButton"
                Layout.fillWidth: true
                enabled: !root.busy
                busy: root.screenState.stopping
                tint: C.live
                text: I18n.tr("stop_and_summarize")
                iconName: "stop"
                onClicked: root.screenState.stopRecording()
            }
        }

        Label {
            Layout.fillWidth: true
            text: I18n.tr("rec_bg_hint_desk")
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: C.muted
            wrapMode: Text.Wrap
        }
    }
}
