import QtQuick
import QtQuick.Controls.Material

// Holds back the answer of a popup that closed while its request ran, until
// the request has ended: the opener then acts on what the request did (an
// account deleted signs out, a user added shows up), not on how the popup
// was closed. The closed popup stays alive, unseen, for that time.
QtObject {
    id: latch
    required property Popup popup
    // True while the popup's request runs.
    property bool busy: false
    // Fires once: when the popup closes while idle, else when its request ends.
    signal settled()

    property bool closing: false
    property bool answered: false

    function settle() {
        if (answered)
            return
        answered = true
        settled()
    }

    readonly property Connections watcher: Connections {
        target: latch.popup
        function onClosed() {
            latch.closing = true
            if (!latch.busy)
                latch.settle()
        }
    }
    onBusyChanged: if (!busy && closing) settle()
}
