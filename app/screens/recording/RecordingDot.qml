import QtQuick
import Quillory

// The recording dot: muted and still, or in the recording colour pulsing
// between 0.3 and 1.0 opacity over 900 ms.
Rectangle {
    id: root
    property bool still: false

    implicitWidth: 14
    implicitHeight: 14
    radius: 7
    color: still ? C.muted : C.live

    SequentialAnimation on opacity {
        running: !root.still && root.visible
        loops: Animation.Infinite
        NumberAnimation { from: 1.0; to: 0.3; duration: 450; easing.type: Easing.InOutSine }
        NumberAnimation { from: 0.3; to: 1.0; duration: 450; easing.type: Easing.InOutSine }
        onRunningChanged: if (!running) root.opacity = 1
    }
}
