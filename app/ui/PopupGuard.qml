import QtQuick

// Fills an overlay's background and takes every press, release and wheel
// turn that its own controls leave, so nothing under the overlay reacts:
// a tap handler below would otherwise see the same tap as one inside.
MouseArea {
    anchors.fill: parent
    acceptedButtons: Qt.AllButtons
    onWheel: wheel => wheel.accepted = true
}
