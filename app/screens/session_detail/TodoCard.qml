import QtQuick
import QtQuick.Controls.Material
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

    // Positioners, not layouts: a layout kept the places it gave while the
    // wrapped texts were still growing, so a note sat on the next row.
    Repeater {
        model: root.summary.todos
        delegate: Item {
            id: row
            required property int index
            required property string text
            required property string note
            required property bool done
            Layout.fillWidth: true
            implicitHeight: Math.max(check.implicitHeight, texts.y + texts.height)
            CheckBox {
                id: check
                objectName: "todoCheck" + row.index
                checked: row.done
                enabled: root.summary.canTick
                onToggled: root.summary.setTodoDone(row.index, checked)
            }
            FontMetrics {
                id: line
                font: first.font
            }
            Column {
                id: texts
                x: check.implicitWidth + 4
                // The first line level with the check box.
                y: Math.max(0, (check.implicitHeight - line.height) / 2)
                width: parent.width - x
                spacing: 2
                PlainSelectable {
                    id: first
                    width: parent.width
                    text: row.text
                    font.strikeout: row.done
                    color: row.done ? C.muted : C.onSurface
                }
                PlainSelectable {
                    width: parent.width
                    visible: row.note !== ""
                    text: row.note
                    font.pixelSize: 13
                    color: C.muted
                }
            }
        }
    }
}
