import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Tells a user that the account, or the organisation itself, still waits for
// approval. Both the back button and the button here return to sign-in.
AuthScaffold {
    id: root
    objectName: "PendingScreen"
    property string org
    property bool orgPending: false
    readonly property string explanation: {
        void I18n.lang
        return AuthRules.pendingText(root.org, root.orgPending)
    }

    function backToLogin() {
        AuthNav.backToLogin()
    }

    title: I18n.tr("pending_title")

    Icon {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 24
        name: "hourglass_empty"
        size: 48
        color: C.warn
    }
    Label {
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.bottomMargin: 12
        text: root.explanation
        textFormat: Text.PlainText // carries the organisation's name
        font.family: Theme.fontFamily
        font.pixelSize: 15
        color: C.onSurface
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        lineHeight: 1.15 // about 1.5 times the font size
    }
    AppButton {
        objectName: "backToLogin"
        Layout.fillWidth: true
        outlined: true
        text: I18n.tr("back_to_login")
        onClicked: root.backToLogin()
    }
}
