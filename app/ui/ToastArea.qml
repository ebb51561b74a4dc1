import QtQuick
import QtQuick.Controls
import Quillory

// The window's one toast area: place it over the whole content (it takes no
// input). Shows the Toast queue's current message as a floating snack bar
// above the bottom edge.
Item {
    id: root
    property real bottomMargin: 16

    Rectangle {
        id: bar
        readonly property bool showing: Toast.phase === Toast.Entering || Toast.phase === Toast.Shown
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(root.width - 32, 560)
        height: text.implicitHeight + 28
        y: root.height - root.bottomMargin - height + (showing ? 0 : 24)
        opacity: showing ? 1 : 0
        visible: opacity > 0
        radius: 10
        color: Toast.error ? C.live : C.scheme.snackBar
        Behavior on opacity { NumberAnimation { duration: bar.showing ? Toast.enterMs : Toast.exitMs } }
        Behavior on y { NumberAnimation { duration: bar.showing ? Toast.enterMs : Toast.exitMs; easing.type: Easing.OutCubic } }

        Label {
            id: text
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            verticalAlignment: Text.AlignVCenter
            text: Toast.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: C.scheme.onSnackBar
        }
        Accessible.role: Accessible.AlertMessage
        Accessible.name: Toast.message
    }
}
