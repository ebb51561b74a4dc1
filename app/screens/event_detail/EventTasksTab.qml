import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The event's tasks: the summary's task bar, the task list and, for
// everyone who may edit, a button for a new task.
EventTabScroll {
    id: root

    EventTaskBar {
        Layout.fillWidth: true
        screenState: root.screenState
    }
    TaskViews {
        objectName: "eventTasks"
        Layout.fillWidth: true
        flickable: root.flickable
        eventId: root.screenState.eventId
        who: "all"
        reloadCount: root.screenState.loadCount
        showEvent: false
        readOnly: root.screenState.viewer
        onChanged: root.screenState.tasksChanged()
    }
    AppButton {
        objectName: "newTask"
        visible: !root.screenState.viewer
        flat: true
        iconName: "add"
        text: I18n.tr("new_task")
        onClicked: root.screenState.addTask()
    }
}
