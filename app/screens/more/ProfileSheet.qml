import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The profile sheet: the display name (focused) and the e-mail address,
// which cannot be changed here. Closes with true once the name is saved.
EventSheet {
    id: root
    busy: saveButton.running
    objectName: "profileSheet"
    title: I18n.tr("profile")

    ProfileSheetState {
        id: sheet
        onSucceeded: root.done(true)
    }

    AppTextField {
        id: nameField
        objectName: "nameField"
        Layout.fillWidth: true
        label: I18n.tr("name")
        text: sheet.name
        focus: true
        onTextEdited: sheet.name = text
        onAccepted: saveButton.clicked()
        Component.onCompleted: forceActiveFocus()
    }
    AppTextField {
        Layout.fillWidth: true
        label: I18n.tr("email")
        text: sheet.email
        enabled: false
    }
    AsyncButton {
        id: saveButton
        objectName: "saveButton"
        Layout.fillWidth: true
        text: I18n.tr("save")
        task: () => sheet.save()
    }
}
