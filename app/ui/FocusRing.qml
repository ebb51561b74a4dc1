import QtQuick
import Quillory

// The keyboard focus ring of a control: drawn just outside it, so it shows
// on a filled button as well as on a text one. Put it in the control's
// background, whose corner radius it follows.
Rectangle {
    objectName: "focusRing"
    required property Item control
    anchors.fill: parent
    anchors.margins: -3
    radius: parent && parent.radius !== undefined ? parent.radius + 3 : 3
    color: "transparent"
    border.width: 2
    border.color: C.scheme.primary
    visible: control.visualFocus === true
}
