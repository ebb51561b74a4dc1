import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Adds a member to the organisation: name, e-mail, password and role. The
// service checks the fields; its answer shows in the banner and the sheet
// stays. Closes with true once added.
EventSheet {
    id: root
    busy: sendButton.running
    objectName: "addUserSheet"
    title: I18n.tr("add_user")

    AddUserSheetState {
        id: sheet
        onSucceeded: root.done(true)
    }

    AppTextField {
        id: nameField
        objectName: "nameField"
        Layout.fillWidth: true
        label: I18n.tr("name")
        Component.onCompleted: forceActiveFocus()
    }
    AppTextField {
        id: emailField
        objectName: "emailField"
        Layout.fillWidth: true
        label: I18n.tr("email")
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
    }
    HiddenField {
        id: passwordField
        objectName: "passwordField"
        Layout.fillWidth: true
        label: I18n.tr("password_min")
    }
    SheetField {
        objectName: "roleField"
        Layout.fillWidth: true
        label: I18n.tr("role")
        value: sheet.role
        options: [{value: "MEMBER", label: I18n.tr("role_MEMBER")}, {value: "OWNER", label: I18n.tr("role_OWNER")}]
        onChanged: value => sheet.role = value
    }
    Banner2 {
        objectName: "errorBanner"
        Layout.fillWidth: true
        shown: sheet.error !== ""
        text: sheet.error
    }
    AsyncButton {
        id: sendButton
        objectName: "saveButton"
        Layout.fillWidth: true
        text: I18n.tr("save")
        iconName: "check"
        task: () => sheet.save(nameField.text, emailField.text, passwordField.text)
    }
}
