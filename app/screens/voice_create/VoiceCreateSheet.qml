import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The voice sheet: one spoken, typed or example sentence becomes the
// prefill of a new event. Ends with {event, heard}, {manual: true} or null.
EventSheet {
    id: root
    objectName: "voiceCreateSheet"
    title: I18n.tr("voice_create_title")
    readonly property alias voice: voice

    VoiceCreateState {
        id: voice
        onFinished: result => root.done(result)
    }

    // Runs from 0 to 1 every 1200 ms while the sheet is open.
    property real pulse: 0
    NumberAnimation on pulse {
        from: 0
        to: 1
        duration: 1200
        loops: Animation.Infinite
        running: root.visible
    }

    Text {
        Layout.fillWidth: true
        text: I18n.tr("voice_create_hint")
        font.family: Theme.fontFamily
        font.pixelSize: 14
        color: C.muted
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }

    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: 184
        Rectangle {
            // The halo follows the input level and the pulse.
            readonly property real size: 120 + 48 * voice.level + 10 * root.pulse
            anchors.centerIn: parent
            visible: voice.state === "listening"
            width: size
            height: size
            radius: size / 2
            color: C.live
            opacity: 0.14 + 0.1 * (1 - root.pulse)
        }
        AbstractButton {
            id: mic
            objectName: "micButton"
            anchors.centerIn: parent
            width: 112
            height: 112
            enabled: voice.state !== "working"
            focusPolicy: Qt.StrongFocus
            Accessible.name: voice.statusLine
            onClicked: voice.tap()
            background: Rectangle {
                radius: width / 2
                color: voice.state === "listening" ? C.live : voice.state === "working" ? C.sunk : C.accent
                border.width: mic.visualFocus ? 3 : 0
                border.color: C.onSurface
            }
            contentItem: Item {
                Icon {
                    anchors.centerIn: parent
                    visible: voice.state !== "working"
                    name: voice.state === "listening" ? "stop" : "mic"
                    size: 48
                    color: C.scheme.onPrimary
                }
                Spinner {
                    anchors.centerIn: parent
                    visible: voice.state === "working"
                    size: 36
                    stroke: 3
                }
            }
        }
    }

    Text {
        objectName: "statusLine"
        Layout.fillWidth: true
        text: voice.statusLine
        font.family: Theme.fontFamily
        font.pixelSize: 15
        font.weight: Font.DemiBold
        color: voice.state === "listening" ? C.live : C.onSurface
        horizontalAlignment: Text.AlignHCenter
    }

    Banner2 {
        Layout.fillWidth: true
        shown: voice.error !== ""
        text: voice.error
    }

    Text {
        Layout.fillWidth: true
        text: I18n.tr("voice_examples")
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: C.muted
    }
    Repeater {
        model: [{kind: "MEETING", key: "voice_ex_meeting"}, {kind: "EVENT", key: "voice_ex_event"},
                {kind: "INTERVIEW", key: "voice_ex_interview"}]
        VoiceExample {
            required property var modelData
            Layout.fillWidth: true
            kind: modelData.kind
            text: "“" + I18n.tr(modelData.key) + "”"
            enabled: voice.state === "idle"
            onClicked: voice.example(modelData.key)
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 4
        AppTextField {
            id: typed
            objectName: "typedSentence"
            Layout.fillWidth: true
            iconName: "keyboard"
            placeholderText: I18n.tr("voice_type_ph")
            readOnly: voice.state !== "idle"
            onAccepted: root.sendTyped()
        }
        IconButton {
            objectName: "sendTyped"
            enabled: voice.state === "idle"
            contentItem: Icon { name: "send"; size: 22; color: C.accent }
            Accessible.name: I18n.tr("send")
            ToolTip.visible: hovered || visualFocus
            ToolTip.text: I18n.tr("send")
            onClicked: root.sendTyped()
        }
    }

    AppButton {
        objectName: "skipVoice"
        Layout.fillWidth: true
        Layout.bottomMargin: 8
        outlined: true
        text: I18n.tr("voice_skip")
        enabled: voice.state !== "working"
        onClicked: voice.skip()
    }

    function sendTyped() {
        if (typed.text.trim() === "" || voice.state !== "idle")
            return
        typed.focus = false
        voice.send(typed.text)
    }
}
