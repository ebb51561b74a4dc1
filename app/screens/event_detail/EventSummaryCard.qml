import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The summary tab's card: the summary of the whole event, or how to get one.
SectionCard {
    id: root
    property var screenState
    readonly property var card: screenState.summary

    objectName: "summaryCard"
    icon: "auto_awesome"
    title: I18n.tr("event_summary")
    action: root.card.action !== "" ? actionButton : null
    // Kept out of the body: the card places it in its title row.
    property Item actionButton: AppButton {
        objectName: "summaryAction"
        flat: true
        text: root.card.action !== "" ? I18n.tr(root.card.action) : ""
        iconName: root.screenState.summarizing ? "" : "auto_awesome"
        busy: root.screenState.summarizing
        enabled: !root.screenState.summarizing
        onClicked: root.screenState.generateSummary()
    }

    Text {
        objectName: "summaryEmpty"
        Layout.fillWidth: true
        visible: !root.card.hasSummary
        text: I18n.tr(root.card.empty)
        font.family: Theme.fontFamily
        font.pixelSize: 14
        color: C.muted
        wrapMode: Text.Wrap
    }
    Text {
        Layout.fillWidth: true
        visible: root.card.hasSummary && root.card.at !== ""
        text: root.card.at || ""
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: C.muted
    }
    Text {
        objectName: "summaryOverview"
        Layout.fillWidth: true
        visible: root.card.hasSummary === true
        text: root.card.overview || ""
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 15
        lineHeight: 1.55
        color: C.onSurface
        wrapMode: Text.Wrap
    }
    Flow {
        Layout.fillWidth: true
        visible: (root.card.themes || []).length > 0
        spacing: 6
        Repeater {
            model: root.card.themes || []
            Rectangle {
                required property string modelData
                implicitWidth: themeText.implicitWidth + 20
                implicitHeight: themeText.implicitHeight + 10
                radius: 20
                color: C.accentSoft
                Text {
                    id: themeText
                    anchors.centerIn: parent
                    text: parent.modelData
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: C.accent
                }
            }
        }
    }
    EventSummaryHeading {
        visible: (root.card.highlights || []).length > 0
        text: I18n.tr("highlights")
    }
    Repeater {
        model: root.card.highlights || []
        ColumnLayout {
            required property var modelData
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: parent.modelData.session
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: C.accent
                wrapMode: Text.Wrap
            }
            Text {
                Layout.fillWidth: true
                text: parent.modelData.point
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                lineHeight: 1.5
                color: C.onSurface
                wrapMode: Text.Wrap
            }
        }
    }
    EventSummaryHeading {
        visible: (root.card.todos || []).length > 0
        text: I18n.tr("todos")
    }
    Bullets {
        Layout.fillWidth: true
        visible: (root.card.todos || []).length > 0
        items: root.card.todos || []
    }
    AppButton {
        objectName: "summaryCreateTasks"
        visible: (root.card.todos || []).length > 0
        flat: true
        iconName: "add_task"
        text: I18n.tr("create_tasks")
        onClicked: root.screenState.showTasksTab()
    }
}
