import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The tasks tab: every task the user can see, the share of done tasks, a
// mine/everyone switch and a button that creates tasks in one of the events.
Page {
    id: root
    objectName: "TasksTab"
    // The shell's change counter; each change reloads the tab.
    property int refresh: 0
    readonly property alias screenState: tab

    background: Rectangle { color: "transparent" }

    TasksTabState {
        id: tab
        context: root
    }
    onRefreshChanged: tab.reload()
    Component.onCompleted: tab.reload()

    header: Item {
        implicitHeight: 60
        Label {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: I18n.tr("nav_tasks")
            font.family: Theme.fontFamily
            font.pixelSize: 22
            font.bold: true
            color: C.onSurface
        }
    }

    Flickable {
        id: scroller
        objectName: "tasksScroller"
        anchors.fill: parent
        contentHeight: body.implicitHeight + 96
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body
            x: 16
            width: scroller.width - 32
            spacing: 0

            ColumnLayout {
                objectName: "progress"
                Layout.fillWidth: true
                Layout.bottomMargin: 14
                visible: tab.showProgress
                spacing: 6
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        Layout.fillWidth: true
                        text: I18n.tr("tasks_progress", {a: tab.done, b: tab.open})
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        color: C.muted
                        elide: Text.ElideRight
                    }
                    Label {
                        objectName: "percent"
                        text: tab.percentText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.bold: true
                        color: C.accent
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 6
                    radius: 3
                    color: C.sunk
                    Rectangle {
                        width: parent.width * Math.max(0, Math.min(1, tab.fraction))
                        height: parent.height
                        radius: 3
                        color: C.accent
                    }
                }
            }

            TaskViews {
                objectName: "taskViews"
                Layout.fillWidth: true
                flickable: scroller
                who: tab.who
                reloadCount: tab.reloadCount
                showEvent: true
                readOnly: false
                onCountsLoaded: counts => tab.counts = counts
                onChanged: tab.reload()
                trailing: SegSwitch {
                    objectName: "whoSwitch"
                    implicitWidth: 240
                    width: 240
                    value: tab.who
                    options: [{value: "mine", label: I18n.tr("tasks_mine"), icon: "person"},
                              {value: "all", label: I18n.tr("tasks_everyone"), icon: "group"}]
                    onChanged: value => tab.who = value
                }
            }
        }
    }

    KeepFocusInView {
        flickable: scroller
    }

    PullToRefresh {
        flickable: scroller
        action: () => tab.reload()
    }

    AppButton {
        objectName: "newTask"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        iconName: "add_task"
        text: I18n.tr("new_task")
        implicitHeight: 52
        onClicked: tab.newTask()
    }
}
