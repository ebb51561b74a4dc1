import QtQuick
import QtQuick.Controls
import Quillory

// Screenshot harness: the app's navigator over a plain first page.
Rectangle {
    color: C.scheme.pageBackground
    NavStack {
        anchors.fill: parent
        initialItem: Item {}
    }
}
