import QtQuick
import QtQuick.Controls.Material

// The dimmed layer behind a modal overlay. A press on it closes `popup`
// when its close policy asks for that, and goes no further: the control
// under the press does not react to it.
Rectangle {
    id: root
    required property Popup popup
    color: Qt.rgba(0, 0, 0, 0.32)

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: {
            if (root.popup.closePolicy & (Popup.CloseOnPressOutside | Popup.CloseOnPressOutsideParent))
                root.popup.close()
        }
        onWheel: wheel => wheel.accepted = true
    }
}
