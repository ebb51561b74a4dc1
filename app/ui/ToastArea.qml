import QtQuick
import Quillory

// The window's one toast area: place it over the whole window, above every
// overlay. Shows the Toast queue's current message as a floating snack bar
// in the lowest band that covers no control (above a sheet, above a bottom
// bar); the bar itself takes the presses on it, the rest of the area none.
// The queue decides the timing.
Item {
    id: root
    property real bottomMargin: 16

    ToastRoom {
        id: room
        toast: bar
    }

    function place() {
        const bottom = room.freeBottom(bar.x, bar.x + bar.width, bar.height, root.height - root.bottomMargin, 12)
        bar.restY = bottom - bar.height
    }

    ToastBar {
        id: bar
        readonly property bool showing: Toast.phase === Toast.Entering || Toast.phase === Toast.Shown
        property real restY: root.height - root.bottomMargin - height
        objectName: "toastBar"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(root.width - 32, 560)
        message: Toast.message
        error: Toast.error
        y: restY + (showing ? 0 : 24)
        opacity: showing ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: bar.showing ? Toast.enterMs : Toast.exitMs } }
        Behavior on y { NumberAnimation { duration: bar.showing ? Toast.enterMs : Toast.exitMs; easing.type: Easing.OutCubic } }
        onShowingChanged: if (showing) root.place()
        onMessageChanged: if (showing) root.place()

        // What is pressed on the toast stays there: it covers no control.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }
    }

    // Sheets open and close, the window resizes: the band follows.
    Timer {
        interval: 200
        repeat: true
        running: bar.showing
        onTriggered: root.place()
    }
}
