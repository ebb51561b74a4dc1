import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One proposed task of the bulk sheet: a check box and either the text of a
// task that already exists or the editable text and details.
RowLayout {
    id: root
    required property int index
    required property string text
    required property TaskDetails details
    required property bool picked
    required property bool created
    required property bool autoFocus
    required property TaskMembers members
    signal pickedToggled(bool checked)
    signal textEdited(string text)
    signal focusTaken()
    spacing: 6

    CheckBox {
        Layout.alignment: Qt.AlignTop
        checked: root.picked || root.created
        enabled: !root.created
        Material.accent: C.accent
        Accessible.name: root.text
        onToggled: {
            root.pickedToggled(checked)
            // The row's state decides; the box follows it again.
            checked = Qt.binding(() => root.picked || root.created)
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: 6
        spacing: 8

        Flow {
            Layout.fillWidth: true
            visible: root.created
            spacing: 6
            Label {
                width: Math.min(implicitWidth, parent.width)
                text: root.text
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                lineHeight: 1.45
                color: C.muted
                wrapMode: Text.Wrap
            }
            Rectangle {
                implicitWidth: pill.implicitWidth + 16
                implicitHeight: pill.implicitHeight + 4
                radius: 20
                color: C.accentSoft
                Label {
                    id: pill
                    anchors.centerIn: parent
                    text: I18n.tr("already_created")
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: C.accent
                }
            }
        }

        TaskTextArea {
            id: field
            Layout.fillWidth: true
            visible: !root.created
            borderless: true
            placeholder: I18n.tr("task_ph")
            minLines: 1
            maxLines: 4
            maxLength: 500
            text: root.text
            textColor: root.picked ? C.onSurface : C.muted
            onEdited: text => root.textEdited(text)
        }

        TaskFields {
            Layout.fillWidth: true
            visible: !root.created && root.picked
            details: root.details
            members: root.members
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: C.line }
    }

    Component.onCompleted: {
        if (root.autoFocus && !root.created) {
            field.input.forceActiveFocus()
            root.focusTaken()
        }
    }
}
