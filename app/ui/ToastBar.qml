import QtQuick
import QtQuick.Controls.Material
import Quillory

// The snack bar itself: the theme's snack-bar colours, or C.live for errors.
Rectangle {
    id: root
    property string message
    property bool error: false

    implicitWidth: 360
    implicitHeight: text.implicitHeight + 28
    radius: 10
    color: error ? C.live : C.scheme.snackBar

    Label {
        id: text
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        verticalAlignment: Text.AlignVCenter
        text: root.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: 14
        color: root.error ? C.scheme.onError : C.scheme.onSnackBar
    }
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message
}
