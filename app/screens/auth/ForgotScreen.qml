import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Password reset in two steps: the e-mail, then the code and a new password.
AuthScaffold {
    id: root
    objectName: "ForgotScreen"
    readonly property ForgotScreenState screenState: ForgotScreenState {}

    title: I18n.tr("forgot_password")
    subtitle: {
        void I18n.lang
        return screenState.subtitle
    }

    AppTextField {
        visible: !root.screenState.codeSent
        Layout.fillWidth: true
        label: I18n.tr("email")
        iconName: "mail"
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        text: root.screenState.email
        onTextEdited: root.screenState.email = text
    }

    Loader {
        active: root.screenState.codeSent
        visible: active
        Layout.fillWidth: true
        sourceComponent: OtpField {
            code: root.screenState.code
            onEdited: raw => root.screenState.code = raw
        }
    }
    PasswordField {
        visible: root.screenState.codeSent
        Layout.fillWidth: true
        label: I18n.tr("new_password")
        text: root.screenState.newPassword
        onTextEdited: root.screenState.newPassword = text
        onToggled: obscure = !obscure
    }

    AuthBanner {
        text: root.screenState.errorText
    }
    AsyncButton {
        objectName: "sendCode"
        visible: !root.screenState.codeSent
        Layout.fillWidth: true
        iconName: "mail"
        text: I18n.tr("send_code")
        task: root.screenState.busy && !running ? null : () => root.screenState.sendCode()
    }
    AsyncButton {
        objectName: "reset"
        visible: root.screenState.codeSent
        Layout.fillWidth: true
        iconName: "key"
        text: I18n.tr("set_new_password")
        task: root.screenState.busy && !running ? null : () => root.screenState.reset()
    }
    LinkButton {
        objectName: "resend"
        visible: root.screenState.codeSent
        // One request at a time, whichever button asked for it.
        enabled: !root.screenState.busy
        Layout.alignment: Qt.AlignHCenter
        iconName: "refresh"
        text: I18n.tr("resend_code")
        onClicked: root.screenState.sendCode()
    }
}
