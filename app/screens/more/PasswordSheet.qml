import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The password sheet: current, new and repeated password, all hidden; the
// error shows under the confirmation. Closes with true once changed.
EventSheet {
    id: root
    busy: changeButton.running
    objectName: "passwordSheet"
    title: I18n.tr("change_password")

    PasswordSheetState {
        id: sheet
        onSucceeded: root.done(true)
    }

    HiddenField {
        id: current
        objectName: "currentField"
        Layout.fillWidth: true
        label: I18n.tr("current_password")
        focus: true
        Component.onCompleted: forceActiveFocus()
    }
    HiddenField {
        id: next
        objectName: "newField"
        Layout.fillWidth: true
        label: I18n.tr("new_password")
    }
    HiddenField {
        id: confirm
        objectName: "confirmField"
        Layout.fillWidth: true
        label: I18n.tr("confirm_password")
        error: sheet.error !== ""
        onAccepted: changeButton.clicked()
    }
    FieldError {
        Layout.topMargin: -8
        text: sheet.error
    }
    AsyncButton {
        id: changeButton
        objectName: "changeButton"
        Layout.fillWidth: true
        text: I18n.tr("change_password")
        task: () => sheet.submit(current.text, next.text, confirm.text)
    }
}
