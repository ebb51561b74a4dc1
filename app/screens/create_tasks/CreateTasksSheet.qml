import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Creates several tasks of one event at once. Closes with the number the
// service created; any other close gives null.
EventSheet {
    id: root
    busy: sendButton.running
    property string eventId
    property string source: "manual"
    property var items: []
    property var existing: []
    property string sessionId

    title: I18n.tr(sheet.titleKey)
    maxFraction: 0.88

    CreateTasksState {
        id: sheet
        onCreated: count => root.done(count)
    }
    Component.onCompleted: sheet.start(root.eventId, root.source, root.items, root.existing, root.sessionId)

    Label {
        Layout.fillWidth: true
        visible: sheet.fromItems
        text: I18n.tr("create_tasks_hint")
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: C.muted
        wrapMode: Text.Wrap
    }

    AppButton {
        objectName: "toggleAll"
        visible: sheet.showToggle
        flat: true
        iconName: sheet.allPicked ? "remove_done" : "done_all"
        text: I18n.tr(sheet.allPicked ? "clear_all" : "select_all")
        onClicked: sheet.toggleAll()
    }

    Repeater {
        model: sheet.rows
        delegate: CreateTaskRow {
            Layout.fillWidth: true
            members: sheet.members
            onPickedToggled: checked => sheet.setPicked(index, checked)
            onTextEdited: text => sheet.setText(index, text)
            onFocusTaken: sheet.focusTaken(index)
        }
    }

    AppButton {
        objectName: "addOwn"
        flat: true
        iconName: "add"
        text: I18n.tr("add_own")
        onClicked: sheet.addOwn()
    }

    Banner2 {
        Layout.fillWidth: true
        shown: sheet.error !== ""
        text: sheet.error
        icon: "error_outline"
    }

    AsyncButton {
        id: sendButton
        objectName: "createTasks"
        Layout.fillWidth: true
        iconName: "add_task"
        text: I18n.tr("create_n", {n: sheet.count})
        task: sheet.count > 0 ? () => sheet.createTask() : null
    }
}
