import QtQuick
import QtQuick.Controls.Material
import Quillory

// A password field with the lock icon and an eye button that shows or hides
// the text. The owner keeps `obscure` and flips it on `toggled`.
AppTextField {
    id: root
    property bool obscure: true
    signal toggled()

    iconName: "lock"
    echoMode: obscure ? TextInput.Password : TextInput.Normal
    passwordCharacter: "•"
    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
    rightPadding: 52

    IconButton {
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        focusPolicy: Qt.NoFocus
        Accessible.name: I18n.tr(root.obscure ? "show_password" : "hide_password")
        ToolTip.text: Accessible.name
        ToolTip.visible: hovered
        ToolTip.delay: 600
        contentItem: Icon {
            name: root.obscure ? "visibility" : "visibility_off"
            size: 22
            color: C.muted
        }
        onClicked: root.toggled()
    }
}
