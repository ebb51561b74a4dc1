import QtQuick
import QtQuick.Controls

// The dimmed layer behind a modal overlay. A press on it closes `popup`
// when its close policy asks for that (Qt's overlay does so), and goes no
// further: the control under the press does not react to it. mayClose()
// tells DimPressGuard to keep the popup open while it is busy (its `busy`,
// where it has one), and for a moment after it moved, changed height or a
// field in it was edited: a press aimed at a control that just moved away
// must not throw the input away.
Rectangle {
    id: root
    objectName: "modalScrim"
    required property Popup popup
    // How long after a change a press on the layer is taken as a miss.
    property int settleMs: 1000
    property double changedAt: 0
    color: Qt.rgba(0, 0, 0, 0.32)

    function changed() {
        if (popup.opened)
            changedAt = Date.now()
    }
    function mayClose() {
        return !(popup.busy === true) && Date.now() - changedAt >= settleMs
    }

    Connections {
        target: root.popup
        function onHeightChanged() { root.changed() }
        function onYChanged() { root.changed() }
    }
    // Typing in the popup: the focused field's text changes.
    Connections {
        target: root.Window.activeFocusItem
        ignoreUnknownSignals: true
        function onTextChanged() { root.changed() }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }
}
