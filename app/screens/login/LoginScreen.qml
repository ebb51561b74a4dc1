import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The sign-in screen: e-mail and password, or the service's sign-in page in
// the system browser. The state decides where a result leads.
Page {
    id: root
    objectName: "LoginScreen"
    readonly property LoginScreenState screenState: LoginScreenState {}

    background: Rectangle { color: C.scheme.pageBackground }

    function signIn() {
        root.forceActiveFocus() // the keyboard focus leaves the fields
        return screenState.signIn()
    }

    Component.onCompleted: screenState.reload()

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, form.y + form.implicitHeight + 32)
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        ColumnLayout {
            id: form
            width: Math.min(420, flick.width - 48)
            x: (flick.width - width) / 2
            // Centred as if no banner showed; a banner then grows the column
            // upwards, so the sign-in button stays under the pointer. Its room
            // comes from sizes, not laid-out positions: reading a child's y
            // here lays the column out again inside this binding (a loop).
            readonly property real bannerRoom: banner.visible
                ? banner.implicitHeight + spacing + signInButton.Layout.topMargin : 0
            y: Math.max(8, Math.max(32, (flick.height - implicitHeight + bannerRoom) / 2) - bannerRoom)
            spacing: 14

            RowLayout {
                spacing: 12
                Layout.bottomMargin: 4
                Rectangle {
                    implicitWidth: 48
                    implicitHeight: 48
                    radius: 14
                    color: C.accent
                    Icon {
                        anchors.centerIn: parent
                        name: "graphic_eq"
                        size: 28
                        color: C.scheme.onPrimary
                    }
                }
                Label {
                    text: I18n.tr("app_name")
                    font.family: Theme.fontFamily
                    font.pixelSize: 26
                    font.bold: true
                    color: C.onSurface
                }
            }

            Label {
                Layout.fillWidth: true
                Layout.bottomMargin: 10
                text: I18n.tr("login_tagline")
                font.family: Theme.fontFamily
                font.pixelSize: 15
                color: C.muted
                wrapMode: Text.Wrap
                lineHeight: 1.15 // about 1.5 times the font size
            }

            AppTextField {
                id: email
                objectName: "email"
                Layout.fillWidth: true
                label: I18n.tr("email")
                iconName: "mail"
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                text: root.screenState.email
                onTextEdited: root.screenState.email = text
                onAccepted: password.forceActiveFocus()
            }

            PasswordField {
                id: password
                objectName: "password"
                Layout.fillWidth: true
                label: I18n.tr("password")
                obscure: root.screenState.obscure
                onToggled: root.screenState.obscure = !root.screenState.obscure
                text: root.screenState.password
                onTextEdited: root.screenState.password = text
                onAccepted: signInButton.clicked()
            }

            LinkButton {
                visible: root.screenState.showForgot
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: -8
                text: I18n.tr("forgot_password")
                onClicked: root.screenState.openForgot()
            }

            Banner2 {
                id: banner
                objectName: "errorBanner"
                visible: root.screenState.errorText !== ""
                Layout.fillWidth: true
                text: root.screenState.errorText
                icon: "error_outline"
            }

            AsyncButton {
                id: signInButton
                objectName: "signIn"
                Layout.fillWidth: true
                Layout.topMargin: 4
                iconName: "login"
                text: I18n.tr("login")
                task: root.screenState.busy && !running ? null : root.signIn
            }

            RowLayout {
                visible: root.screenState.showRegister
                Layout.alignment: Qt.AlignHCenter
                spacing: 0
                Label {
                    text: I18n.tr("no_account")
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: C.muted
                }
                LinkButton {
                    text: I18n.tr("register")
                    onClicked: root.screenState.openRegister()
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 6
                spacing: 12
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: C.line }
                Label {
                    text: I18n.tr("or")
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: C.muted
                }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: C.line }
            }

            Repeater {
                model: root.screenState.providers
                delegate: ProviderButton {
                    required property string modelData
                    Layout.fillWidth: true
                    provider: modelData
                    task: root.screenState.busy && !running ? null
                                                              : () => root.screenState.providerSignIn(modelData)
                }
            }

            BrowserWaiting {
                visible: root.screenState.browserWaiting
                Layout.fillWidth: true
                onCancel: root.screenState.cancelBrowser()
            }

            LinkButton {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 4
                iconName: "translate"
                text: I18n.tr("ui_" + I18n.lang)
                onClicked: Dialogs.pickUiLang(root)
            }
        }
    }
}
