import QtQuick
import Quillory

// The window's one toast area: place it over the whole content (it takes no
// input). Shows the Toast queue's current message as a floating snack bar
// above the bottom edge; the queue decides the timing.
Item {
    id: root
    property real bottomMargin: 16

    ToastBar {
        id: bar
        readonly property bool showing: Toast.phase === Toast.Entering || Toast.phase === Toast.Shown
        objectName: "toastBar"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(root.width - 32, 560)
        message: Toast.message
        error: Toast.error
        y: root.height - root.bottomMargin - height + (showing ? 0 : 24)
        opacity: showing ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: bar.showing ? Toast.enterMs : Toast.exitMs } }
        Behavior on y { NumberAnimation { duration: bar.showing ? Toast.enterMs : Toast.exitMs; easing.type: Easing.OutCubic } }
    }
}
