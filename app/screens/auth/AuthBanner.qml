import QtQuick
import QtQuick.Layouts
import Quillory

// The error banner of the registration and reset screens in a place kept
// for it: a one-line banner's height stays reserved while there is no
// error, so the button below does not move under the pointer when one
// appears. A longer text grows the place.
Item {
    id: root
    property string text

    Layout.fillWidth: true
    implicitHeight: Math.max(probe.implicitHeight, banner.visible ? banner.implicitHeight : 0)

    Banner2 {
        // Never shown: the height of a banner of one line.
        id: probe
        visible: false
        width: root.width
        text: " "
    }
    Banner2 {
        id: banner
        objectName: "errorBanner"
        visible: root.text !== ""
        width: root.width
        anchors.bottom: parent.bottom
        text: root.text
        icon: "error_outline"
    }
}
