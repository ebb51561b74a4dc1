import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Registration in two steps: the details, then the code sent by e-mail.
AuthScaffold {
    id: root
    objectName: "RegisterScreen"
    readonly property RegisterScreenState screenState: RegisterScreenState {}
    readonly property bool org: screenState.accountType === "org"

    title: I18n.tr("register")
    subtitle: {
        void I18n.lang
        return screenState.subtitle
    }

    // --- details step ---
    Label {
        visible: !root.screenState.codeSent
        text: I18n.tr("account_type")
        font.family: Theme.fontFamily
        font.pixelSize: 15
        font.weight: Font.DemiBold
        color: C.onSurface
    }
    RowLayout {
        visible: !root.screenState.codeSent
        Layout.fillWidth: true
        spacing: 12
        AccountTypeCard {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            type: "personal"
            iconName: "person"
            chosen: !root.org
            onClicked: root.screenState.accountType = "personal"
        }
        AccountTypeCard {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            type: "org"
            iconName: "apartment"
            chosen: root.org
            onClicked: root.screenState.accountType = "org"
        }
    }
    AppTextField {
        visible: !root.screenState.codeSent && root.org
        Layout.fillWidth: true
        label: I18n.tr("admin_org_name")
        placeholderText: activeFocus ? I18n.tr("org_name_ph") : ""
        iconName: "apartment"
        text: root.screenState.orgName
        onTextEdited: root.screenState.orgName = text
    }
    AppTextField {
        visible: !root.screenState.codeSent
        Layout.fillWidth: true
        label: I18n.tr("name")
        iconName: "person"
        text: root.screenState.name
        onTextEdited: root.screenState.name = text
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
    PasswordField {
        id: password
        visible: !root.screenState.codeSent
        Layout.fillWidth: true
        label: I18n.tr("password_min")
        text: root.screenState.password
        onTextEdited: root.screenState.password = text
        onToggled: obscure = !obscure
    }
    Label {
        visible: !root.screenState.codeSent
        Layout.fillWidth: true
        text: I18n.tr(root.org ? "register_org_hint" : "register_personal_hint")
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: C.muted
        wrapMode: Text.Wrap
        lineHeight: 1.1
    }

    // --- code step ---
    Loader {
        // Created when the step shows, so the field takes the focus then.
        active: root.screenState.codeSent
        visible: active
        Layout.fillWidth: true
        sourceComponent: OtpField {
            code: root.screenState.code
            onEdited: raw => root.screenState.code = raw
        }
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
        objectName: "verify"
        visible: root.screenState.codeSent
        Layout.fillWidth: true
        iconName: "check"
        text: I18n.tr("verify_register")
        task: root.screenState.busy && !running ? null : () => root.screenState.verify()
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
