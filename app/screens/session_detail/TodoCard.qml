import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory

// The summary's to-dos: ticked off here (shown at once, then sent) and made
// into tasks with "create_tasks".
SectionCard {
    id: root
    property var summary

    objectName: "todosCard"
    icon: "checklist"
    title: I18n.tr("todos")
    action: root.summary.canCreateTasks ? createButton : null

    AppButton {
        id: createButton
        objectName: "createTasks"
        visible: root.summary.canCreateTasks
        flat: true
        iconName: "add_task"
        text: I18n.tr("create_tasks")
        onClicked: root.summary.createTasks(root)
    }

    Label {
        Layout.fillWidth: true
        visible: root.summary.todoCount === 0
        text: I18n.tr("no_todos")
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 14
        color: C.muted
    }

    Repeater {
        model: root.summary.todos
        delegate: RowLayout {
            id: row
            required property int index
            required property string text
            required property string note
            required property bool done
            Layout.fillWidth: true
            spacing: 4
            CheckBox {
                objectName: "todoCheck" + row.index
                Layout.alignment: Qt.AlignTop
                checked: row.done
                enabled: root.summary.canTick
                onToggled: root.summary.setTodoDone(row.index, checked)
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 10
                spacing: 2
                PlainSelectable {
                    Layout.fillWidth: true
                    text: row.text
                    font.strikeout: row.done
                    color: row.done ? C.muted : C.onSurface
                }
                PlainSelectable {
                    Layout.fillWidth: true
                    visible: row.note !== ""
                    text: row.note
                    font.pixelSize: 13
                    color: C.muted
                }
            }
        }
    }
}
