import QtQuick
import QtQuick.Controls
import Quillory

// Screenshot harness: the app's navigator over a plain first page, themed as
// the app's root view themes it.
ThemeScope {
    NavStack {
        anchors.fill: parent
        initialItem: Item {}
    }
}
