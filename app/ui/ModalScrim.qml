import QtQuick
import QtQuick.Controls.Material
import Quillory

// The dimmed layer behind a modal overlay. A press on it closes `popup`
// when its close policy asks for that, and goes no further: the control
// under the press does not react to it. It closes no popup whose request
// runs (`busy`), nor one typed in, pressed or resized a moment ago: that
// press was aimed at a control that just moved.
Rectangle {
    id: root
    required property Popup popup
    // A press on it now would close the popup.
    function quiet() {
        return guard.quiet() && !guard.busy
    }
    color: Qt.rgba(0, 0, 0, 0.32)

    ScrimGuard {
        id: guard
        window: root.Window.window
        scope: root.popup.contentItem ? root.popup.contentItem.parent : null
        scrim: root
        busy: root.popup.busy === true
        // Held back, the press still tells the idle lock someone is there.
        onHeld: AppLock.touch()
    }
    Connections {
        target: guard.scope
        function onHeightChanged() {
            if (root.popup.opened)
                guard.touch()
        }
    }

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
