import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The sessions of an event that is not a single meeting: the info line,
// the figures and one tile per session, built as they scroll into view.
Item {
    id: root
    property var screenState

    ListView {
        id: list
        objectName: "sessionList"
        anchors.fill: parent
        topMargin: 12
        bottomMargin: 16
        leftMargin: 16
        rightMargin: 16
        spacing: 8
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        model: root.screenState.sessions
        header: ColumnLayout {
            width: list.width - list.leftMargin - list.rightMargin
            spacing: 10
            EventInfoLine { screenState: root.screenState }
            RowLayout {
                spacing: 8
                EventPill {
                    objectName: "donePill"
                    icon: "check_circle_outline"
                    text: root.screenState.donePill
                }
                EventPill {
                    objectName: "durationPill"
                    visible: root.screenState.durationPill !== ""
                    icon: "graphic_eq"
                    text: root.screenState.durationPill
                }
            }
            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 40
                visible: root.screenState.sessionCount === 0
                icon: "mic_none"
                title: I18n.tr("no_sessions")
                text: I18n.tr("no_sessions_text")
            }
            Item { implicitHeight: 2 }
        }
        delegate: EventSessionTile {
            width: list.width - list.leftMargin - list.rightMargin
            onOpened: root.screenState.showSession(index)
        }
        ScrollBar.vertical: ScrollBar {}
    }
    KeepFocusInView {
        flickable: list
    }
    PullToRefresh {
        flickable: list
        action: () => root.screenState.refresh()
    }
}
