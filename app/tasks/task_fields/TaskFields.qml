import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The editor block of one task's details: assignee (when the user may
// assign), due date, status and note.
ColumnLayout {
    id: root
    required property TaskDetails details
    required property TaskMembers members
    spacing: 12

    RowLayout {
        Layout.fillWidth: true
        visible: root.members.teamError
        spacing: 8
        Label {
            Layout.fillWidth: true
            text: I18n.tr("task_team_error")
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: C.live
            wrapMode: Text.Wrap
        }
        AppButton {
            flat: true
            text: I18n.tr("retry")
            onClicked: root.members.retry()
        }
    }

    SheetField {
        Layout.fillWidth: true
        visible: root.members.canAssign
        label: I18n.tr("task_assignee")
        iconName: "person_outline"
        value: root.details.assigneeId === null ? "" : root.details.assigneeId
        options: (I18n.lang, root.details.assigneeId, root.details.assigneeOptions(root.members.items))
        onChanged: value => root.details.assigneeId = value === "" ? null : value
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 4
        AppButton {
            id: dueButton
            objectName: "dueButton"
            outlined: true
            iconName: "calendar_today"
            text: root.details.dueAt === null ? I18n.tr("due_date") : EventRules.fmtDate(root.details.dueAt, I18n.lang)
            onClicked: DueRules.pick(dueButton, root.details.dueAt).then(picked => {
                if (picked !== null && picked !== undefined)
                    root.details.dueAt = picked
            })
        }
        IconButton {
            visible: root.details.dueAt !== null
            contentItem: Icon { name: "close"; size: 20; color: C.muted }
            ToolTip.visible: hovered
            ToolTip.text: I18n.tr("due_clear")
            Accessible.name: I18n.tr("due_clear")
            onClicked: root.details.dueAt = null
        }
        Item { Layout.fillWidth: true }
    }

    SheetField {
        Layout.fillWidth: true
        label: I18n.tr("task_status")
        iconName: "flag"
        blankWhenNone: true
        value: root.details.status
        options: TaskRules.statusOptions(I18n.lang)
        onChanged: value => root.details.status = value
    }

    TaskTextArea {
        Layout.fillWidth: true
        label: I18n.tr("task_note")
        minLines: 2
        maxLines: 4
        maxLength: 300
        text: root.details.note
        onEdited: text => root.details.note = text
    }
}
