import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Modal alert behind confirmDialog(): "keep" gives false, the confirming
// button true, any other way of closing (outside tap, Escape) false.
// Opens with "keep" focused. Emits closedWith(result) once, then destroys
// itself.
Popup {
    id: root
    objectName: "confirmDialog"
    property string confirmLabel
    property string title
    property string text
    property bool danger: true
    property bool dark: false
    property bool result: false
    readonly property string themeName: dark ? "dark" : "light"
    signal closedWith(var value)

    function confirm() {
        result = true
        close()
    }

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 400)
    padding: 24
    bottomPadding: 16
    Material.theme: dark ? Material.Dark : Material.Light

    Overlay.modal: ModalScrim { popup: root; color: Qt.rgba(0, 0, 0, 0.4) }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
        NumberAnimation { property: "scale"; from: 0.94; to: 1; duration: 150; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: 120 }
    }

    background: Rectangle {
        PopupGuard {}
        C.theme: root.themeName
        radius: 24
        color: C.surface
    }

    contentItem: ColumnLayout {
        C.theme: root.themeName
        spacing: 12
        Label {
            Layout.fillWidth: true
            text: root.title
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 19
            font.weight: Font.DemiBold
            color: C.onSurface
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            visible: root.text !== ""
            text: root.text
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            lineHeight: 1.25
            color: C.muted
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 12
            spacing: 8
            Item { Layout.fillWidth: true }
            AppButton {
                id: keepButton
                objectName: "keepButton"
                flat: true
                text: I18n.tr("keep")
                tint: C.accent
                onClicked: root.close()
            }
            AppButton {
                objectName: "confirmButton"
                text: root.confirmLabel
                tint: root.danger ? C.live : C.scheme.primary
                labelColor: root.danger ? C.scheme.onError : C.scheme.onPrimary
                onClicked: root.confirm()
            }
        }
    }

    // The safe answer has the keys, shown with its ring: Enter keeps.
    onOpened: keepButton.forceActiveFocus(Qt.TabFocusReason)

    onClosed: {
        closedWith(result)
        destroy()
    }
}
