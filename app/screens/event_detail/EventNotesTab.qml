import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The notes of a single meeting: its one recording's card and, once the
// service has summarised it, the short summary and the key points.
EventTabScroll {
    id: root
    readonly property var notes: screenState.notes

    EventInfoLine { screenState: root.screenState }

    EmptyState {
        objectName: "notesEmpty"
        Layout.fillWidth: true
        Layout.topMargin: 48
        visible: root.notes.kind !== "card"
        icon: root.notes.kind === "viewer_empty" ? "mic_off" : "mic_none"
        title: I18n.tr(root.notes.kind === "viewer_empty" ? "meeting_not_recorded" : "meeting_start_title")
        text: root.notes.kind === "viewer_empty" ? "" : I18n.tr("meeting_start_text")
    }

    Card {
        objectName: "meetingCard"
        Layout.fillWidth: true
        visible: root.notes.kind === "card"
        padding: 14
        contentItem: ColumnLayout {
            spacing: 10
            RowLayout {
                spacing: 8
                StatusBadge { status: root.notes.status || "" }
                Text {
                    Layout.fillWidth: true
                    text: root.notes.line || ""
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: C.muted
                    elide: Text.ElideRight
                }
            }
            JobProgress {
                objectName: "meetingProgress"
                Layout.fillWidth: true
                visible: root.notes.job === true
                status: root.notes.status || ""
                progress: root.notes.progress || 0
                barHeight: 6
            }
            Text {
                visible: root.notes.failed === true
                text: I18n.tr("err_failed")
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: C.live
            }
            AsyncButton {
                objectName: "openNotes"
                Layout.fillWidth: true
                color: C.accentSoft
                labelColor: C.accent
                iconName: root.notes.buttonIcon || ""
                text: root.notes.buttonText || ""
                task: () => root.screenState.showNotes()
            }
        }
    }

    SectionCard {
        objectName: "tldrCard"
        Layout.fillWidth: true
        visible: root.notes.hasSummary === true
        icon: "bolt"
        title: I18n.tr("tldr")
        Text {
            Layout.fillWidth: true
            text: root.notes.tldr || ""
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 16
            lineHeight: 1.6
            color: C.onSurface
            wrapMode: Text.Wrap
        }
    }
    SectionCard {
        objectName: "pointsCard"
        Layout.fillWidth: true
        visible: root.notes.hasSummary === true && (root.notes.points || []).length > 0
        icon: "format_list_bulleted"
        title: I18n.tr("key_points")
        Bullets {
            Layout.fillWidth: true
            items: root.notes.points || []
        }
    }
}
