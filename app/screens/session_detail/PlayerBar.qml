import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The recording's player bar: play or pause, the slider over the session's
// length (seeking once the handle is let go), and position / length.
RowLayout {
    id: root
    property var playback

    objectName: "playerBar"
    spacing: 8

    RoundButton {
        id: toggle
        objectName: "playToggle"
        implicitWidth: 44
        implicitHeight: 44
        padding: 0
        ToolTip.visible: hovered
        ToolTip.text: I18n.tr(root.playback.playing ? "pause" : "play")
        Accessible.name: ToolTip.text
        contentItem: Icon {
            name: root.playback.playing ? "pause" : "play_arrow"
            size: 26
            color: C.scheme.onPrimary
        }
        background: Rectangle {
            radius: width / 2
            color: toggle.down ? Qt.darker(C.accent, 1.1) : C.accent
        }
        onClicked: root.playback.toggle()
    }

    Slider {
        id: slider
        objectName: "playerSlider"
        Layout.fillWidth: true
        from: 0
        to: root.playback.sliderTo
        enabled: root.playback.sliderEnabled
        // Follows the player unless the handle is held.
        Binding on value {
            when: !slider.pressed
            value: root.playback.sliderValue
            restoreMode: Binding.RestoreNone
        }
        // A drag holds the handle; the arrow keys and the wheel move it
        // without a press, and seek at once.
        onMoved: pressed ? root.playback.hold(value) : root.playback.seekTo(value)
        onPressedChanged: {
            if (pressed)
                root.playback.hold(value)
            else
                root.playback.seekTo(value)
        }
    }

    FigureText {
        objectName: "playerTime"
        text: root.playback.timeText
        pixelSize: 12.5
        color: C.muted
    }
}
