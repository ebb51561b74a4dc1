import QtQuick
import QtQuick.Controls
import Quillory

// The app's navigator over a plain first page that stands for the main shell.
Rectangle {
    width: 480
    height: 860
    color: C.sunk

    NavStack {
        anchors.fill: parent
        initialItem: Item {
            objectName: "firstPage"
        }
    }
}
