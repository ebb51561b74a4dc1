import QtQuick
import Quillory

// The recording dot: muted and still, or in the recording colour pulsing
// between 0.3 and 1.0 opacity over 900 ms. The pulse runs only while the dot
// is on screen (shown, in a window that is not minimised or hidden): a
// running animation makes the window render every frame.
Rectangle {
    id: root
    property bool still: false
    readonly property bool pulsing: pulse.running

    implicitWidth: 14
    implicitHeight: 14
    radius: 7
    color: still ? C.muted : C.live

    SequentialAnimation on opacity {
        id: pulse
        running: !root.still && root.visible && root.Window.visibility !== Window.Minimized
                 && root.Window.visibility !== Window.Hidden
        loops: Animation.Infinite
        NumberAnimation { from: 1.0; to: 0.3; duration: 450; easing.type: Easing.InOutSine }
        NumberAnimation { from: 0.3; to: 1.0; duration: 450; easing.type: Easing.InOutSine }
        onRunningChanged: if (!running) root.opacity = 1
    }
}
