import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Shown while the program stops a recording before it ends: the last chunks
// are being sent. Cannot be dismissed; it goes with the window.
Popup {
    id: root
    objectName: "quitProgress"
    property QtObject guard
    property bool dark: false
    readonly property string themeName: dark ? "dark" : "light"
    readonly property int pending: guard ? guard.pending : 0
    signal closedWith(var value)

    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 400)
    padding: 24
    Material.theme: dark ? Material.Dark : Material.Light

    Overlay.modal: ModalScrim { popup: root; color: Qt.rgba(0, 0, 0, 0.4) }

    background: Rectangle {
        PopupGuard {}
        C.theme: root.themeName
        radius: 24
        color: C.surface
    }

    contentItem: RowLayout {
        C.theme: root.themeName
        spacing: 16
        Spinner {
            size: 24
            stroke: 3
        }
        Label {
            Layout.fillWidth: true
            text: root.pending > 0 ? I18n.tr("rec_quit_saving", {n: root.pending}) : I18n.tr("rec_quit_stopping")
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 15
            color: C.onSurface
            wrapMode: Text.Wrap
        }
    }

    onClosed: {
        closedWith(null)
        destroy()
    }
}
