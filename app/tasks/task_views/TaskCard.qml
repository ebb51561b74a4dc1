import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One task of the list: title, note, status and due pills, details, and
// (unless read-only) edit and delete buttons; a tap edits.
Card {
    id: root
    objectName: "taskCard"
    required property int index
    required property string text
    required property string note
    required property string status
    required property bool closed
    required property var dueAt
    required property string assignee
    required property string creator
    required property string createdAt
    required property string event
    required property string eventId
    required property string eventKind
    required property string sourceIcon
    required property string sourceKey
    required property string sourceText
    property bool showEvent: false
    property bool readOnly: false
    property bool showCreator: false
    signal editRequested()
    signal deleteRequested()
    // The event line was pressed: the list opens the event and reloads after.
    signal eventRequested()

    readonly property string tone: TaskRules.statusTone(status)

    // Tab reaches the card; Enter or Space edits it as a tap does.
    focusPolicy: root.readOnly ? Qt.NoFocus : Qt.StrongFocus
    Keys.onReturnPressed: root.editRequested()
    Keys.onEnterPressed: root.editRequested()
    Keys.onSpacePressed: root.editRequested()

    // Two items in the card: its size follows the content's.
    contentWidth: content.implicitWidth
    contentHeight: content.implicitHeight

    // Over the whole card, under its content and buttons. A control, not a
    // tap handler: those also see a press on a sheet that lies over the
    // card. Inside the content (first, so below the rest): the card itself
    // takes every press that reaches it, before anything with a negative z.
    AbstractButton {
        objectName: "cardPress"
        anchors.fill: parent
        anchors.margins: -root.padding
        enabled: !root.readOnly
        focusPolicy: Qt.NoFocus
        onClicked: root.editRequested()
    }

    RowLayout {
        id: content
        width: parent.width
        spacing: 4

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 0

            Label {
                objectName: "taskTitle"
                Layout.fillWidth: true
                text: root.text
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                font.strikeout: root.closed
                lineHeight: 1.4
                color: root.closed ? C.muted : C.onSurface
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                Layout.topMargin: 2
                visible: root.note !== ""
                text: root.note
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: C.muted
                wrapMode: Text.Wrap
            }

            Flow {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 6
                Rectangle {
                    objectName: "statusPill"
                    readonly property alias label: statusLabel.text
                    implicitWidth: statusLabel.implicitWidth + 16
                    implicitHeight: statusLabel.implicitHeight + 6
                    radius: 20
                    color: root.tone === "info" ? C.infoSoft : root.tone === "accent" ? C.accentSoft
                         : root.tone === "live" ? C.liveSoft : C.sunk
                    Label {
                        id: statusLabel
                        anchors.centerIn: parent
                        text: TaskRules.statusLabel(root.status, I18n.lang)
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: root.tone === "info" ? C.info : root.tone === "accent" ? C.accent
                             : root.tone === "live" ? C.live : C.muted
                    }
                }
                DueBadge {
                    objectName: "dueBadge"
                    dueAt: root.dueAt
                    closed: root.closed
                }
                RowLayout {
                    visible: root.assignee !== ""
                    spacing: 3
                    height: implicitHeight
                    Icon { name: "how_to_reg"; size: 14; color: C.muted }
                    Label {
                        text: root.assignee
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: C.muted
                    }
                }
            }

            Flow {
                Layout.fillWidth: true
                Layout.topMargin: 6
                spacing: 12
                TaskDetail {
                    objectName: "taskEvent"
                    visible: root.showEvent && root.event !== ""
                    iconName: "event"
                    text: root.event
                    accent: true
                    maxWidth: parent.width
                    onActivated: root.eventRequested()
                }
                TaskDetail {
                    iconName: root.sourceIcon
                    text: root.sourceKey !== "" ? I18n.tr(root.sourceKey) : root.sourceText
                    maxWidth: parent.width
                }
                TaskDetail {
                    visible: root.showCreator && root.creator !== ""
                    iconName: "person_outline"
                    text: I18n.tr("by_n", {n: root.creator})
                    maxWidth: parent.width
                }
                TaskDetail {
                    iconName: "schedule"
                    text: EventRules.fmtDate(root.createdAt, I18n.lang)
                    maxWidth: parent.width
                }
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            visible: !root.readOnly
            spacing: 0
            IconButton {
                objectName: "editTask"
                contentItem: Icon { name: "edit"; size: 19; color: C.muted }
                ToolTip.visible: hovered
                ToolTip.text: I18n.tr("edit_task")
                Accessible.name: I18n.tr("edit_task")
                onClicked: root.editRequested()
            }
            IconButton {
                objectName: "deleteTask"
                contentItem: Icon { name: "delete_outline"; size: 19; color: C.muted }
                ToolTip.visible: hovered
                ToolTip.text: I18n.tr("delete_task")
                Accessible.name: I18n.tr("delete_task")
                onClicked: root.deleteRequested()
            }
        }
    }
}
