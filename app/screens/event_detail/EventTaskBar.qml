import QtQuick
import QtQuick.Layouts
import Quillory

// How many of the summary's to-dos are already tasks, and a button that
// makes the rest.
Rectangle {
    id: root
    property var screenState
    readonly property var bar: screenState.taskBar

    objectName: "taskBar"
    visible: bar.shown === true
    implicitHeight: row.implicitHeight + 20
    radius: 10
    color: C.accentSoft

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 10
        spacing: 10
        Icon {
            name: root.bar.icon || "add_task"
            size: 18
            color: C.accent
        }
        Text {
            Layout.fillWidth: true
            text: root.bar.text || ""
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: C.accent
            wrapMode: Text.Wrap
        }
        AsyncButton {
            objectName: "taskBarCreate"
            visible: root.bar.canCreate === true
            implicitHeight: 36
            text: I18n.tr("create_tasks")
            task: () => root.screenState.createTasks()
        }
    }
}
