import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Account deletion: asks for the password, or for the account's own e-mail
// address when the account has no password. Closes with true once deleted.
EventSheet {
    id: root
    busy: goButton.running
    objectName: "deleteAccountSheet"
    title: I18n.tr("delete_account_title")

    DeleteAccountSheetState {
        id: sheet
        onSucceeded: root.done(true)
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Icon {
            Layout.alignment: Qt.AlignTop
            name: "warning"
            size: 28
            color: C.live
        }
        Label {
            Layout.fillWidth: true
            text: I18n.tr("delete_account_text")
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: C.onSurface
            wrapMode: Text.Wrap
        }
    }
    Loader {
        id: fieldLoader
        Layout.fillWidth: true
        sourceComponent: sheet.hasPassword ? passwordField : emailField
        onLoaded: item.forceActiveFocus()
    }
    Component {
        id: passwordField
        HiddenField {
            objectName: "deleteField"
            label: I18n.tr("delete_account_pw")
            error: sheet.error !== ""
            onAccepted: goButton.clicked()
        }
    }
    Component {
        id: emailField
        AppTextField {
            objectName: "deleteField"
            label: I18n.tr("delete_account_email")
            placeholderText: activeFocus ? sheet.email : ""
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            error: sheet.error !== ""
            onAccepted: goButton.clicked()
        }
    }
    FieldError {
        Layout.topMargin: -8
        text: sheet.error
    }
    AsyncButton {
        id: goButton
        objectName: "deleteButton"
        Layout.fillWidth: true
        text: I18n.tr("delete_account_go")
        iconName: "delete"
        color: C.live
        task: () => sheet.submit(fieldLoader.item ? fieldLoader.item.text : "")
    }
}
