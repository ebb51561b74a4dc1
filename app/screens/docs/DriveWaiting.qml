import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillory

// While the Drive connection waits for the browser: the waiting notice with
// its cancel button, modal over the window, so that no second import or
// flow starts meanwhile.
Popup {
    id: root
    objectName: "driveWaiting"
    signal cancel()

    parent: Overlay.overlay
    modal: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 420)
    padding: 0
    background: Item { PopupGuard {} }
    Overlay.modal: ModalScrim { popup: root; color: Qt.rgba(0, 0, 0, 0.4) }

    contentItem: BrowserWaiting {
        onCancel: root.cancel()
    }
}
