import QtQuick
import Quillory

// The recording dot: muted and still, or in the recording colour pulsing
// between 1.0 and 0.3 opacity and back over 900 ms. The pulse is stepped by
// a timer (about 11 steps a second), not animated: a running animation makes
// the window render every frame, which cost far more than the whole rest of
// the recording. It runs only while the dot is on screen (shown, in a window
// that is not minimised or hidden).
Rectangle {
    id: root
    property bool still: false
    readonly property bool pulsing: ticker.running
    property real phase: 0 // 0..1 over one 900 ms cycle

    implicitWidth: 14
    implicitHeight: 14
    radius: 7
    color: still ? C.muted : C.live
    opacity: pulsing ? 0.65 + 0.35 * Math.cos(2 * Math.PI * phase) : 1

    Timer {
        id: ticker
        interval: 90
        repeat: true
        running: !root.still && root.visible && root.Window.visibility !== Window.Minimized
                 && root.Window.visibility !== Window.Hidden
        onTriggered: root.phase = (root.phase + interval / 900) % 1
        onRunningChanged: root.phase = 0
    }
}
