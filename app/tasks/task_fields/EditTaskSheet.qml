import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The sheet that edits one task: its text and its details. Closes with
// true after a successful save; any other close gives null.
EventSheet {
    id: root
    busy: sendButton.running
    property var task: ({})

    title: I18n.tr("edit_task")
    maxFraction: 1

    EditTaskState {
        id: edit
        onSaved: root.done(true)
    }
    Component.onCompleted: edit.start(root.task)

    TaskTextArea {
        id: textField
        objectName: "taskText"
        Layout.fillWidth: true
        Layout.topMargin: 4
        label: I18n.tr("new_task")
        minLines: 1
        maxLines: 4
        maxLength: 500
        text: edit.text
        onEdited: text => edit.text = text
    }

    TaskFields {
        Layout.fillWidth: true
        details: edit.details
        members: edit.members
    }

    Label {
        Layout.fillWidth: true
        visible: edit.error !== ""
        text: edit.error
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: C.live
        wrapMode: Text.Wrap
    }

    AsyncButton {
        id: sendButton
        objectName: "saveTask"
        Layout.fillWidth: true
        iconName: "check"
        text: I18n.tr("save")
        task: () => edit.saveTask()
    }
}
