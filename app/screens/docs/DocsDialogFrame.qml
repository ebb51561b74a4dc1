import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The frame of the panel's questions: a title, a text, optional content, and
// "keep" beside a confirming button. `result` is what closedWith hands back;
// "keep" and any other way of closing leave it as the dialog set it.
Popup {
    id: root
    property string title
    property string text
    property bool textSelectable: false
    property string confirmLabel
    property string confirmIcon
    property bool dark: false
    property var result: null
    default property alias content: extra.data
    readonly property string themeName: dark ? "dark" : "light"
    signal confirmed()
    signal closedWith(var value)

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 420)
    padding: 24
    bottomPadding: 16
    Material.theme: dark ? Material.Dark : Material.Light
    Overlay.modal: ModalScrim { popup: root; color: Qt.rgba(0, 0, 0, 0.4) }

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
            font.family: Theme.fontFamily
            font.pixelSize: 19
            font.weight: Font.DemiBold
            color: C.onSurface
            wrapMode: Text.Wrap
        }
        TextEdit {
            Layout.fillWidth: true
            visible: root.text !== ""
            text: root.text
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: root.textSelectable
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: C.muted
            wrapMode: TextEdit.Wrap
        }
        ColumnLayout {
            id: extra
            Layout.fillWidth: true
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 8
            Item { Layout.fillWidth: true }
            AppButton {
                id: keepButton
                objectName: "keepButton"
                flat: true
                text: I18n.tr("keep")
                onClicked: root.close()
            }
            AppButton {
                objectName: "confirmButton"
                iconName: root.confirmIcon
                text: root.confirmLabel
                onClicked: root.confirmed()
            }
        }
    }

    // Without a field of its own to type in, the safe answer has the keys.
    onOpened: {
        const focused = root.contentItem.Window.activeFocusItem
        if (!focused || focused.cursorPosition === undefined)
            keepButton.forceActiveFocus(Qt.TabFocusReason)
    }

    onClosed: {
        closedWith(result)
        destroy()
    }
}
