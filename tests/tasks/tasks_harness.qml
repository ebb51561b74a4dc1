import QtQuick
import QtQuick.Controls
import Quillory

// Test and screenshot harness: the tasks tab inside the app's navigator, a
// task list of its own (`listProps` sets its inputs) and openers of the
// task sheets and the due-date picker.
Rectangle {
    id: root
    width: 480
    height: 860
    color: C.scheme.surface

    property bool settled: false
    property var result: undefined
    property bool showTab: true
    readonly property Item screen: nav.depth > 0 ? nav.get(0) : null

    function track(promise) {
        settled = false
        result = undefined
        promise.then(value => { result = value; settled = true })
    }
    function openEdit(task) { track(TaskEntry.showEditTask(screen, task)) }
    function openCreate(eventId, source, items, options) {
        track(TaskEntry.showCreateTasks(screen, eventId, source, items, options))
    }
    function openDuePicker(current) { track(DueRules.pick(screen, current)) }

    NavStack {
        id: nav
        anchors.fill: parent
        visible: root.showTab
        Component.onCompleted: {
            const c = Qt.createComponent("qrc:/qt/qml/Quillory/screens/tasks/TasksTab.qml")
            if (c.status !== Component.Ready)
                console.warn(c.errorString())
            nav.push(c)
        }
    }
}
