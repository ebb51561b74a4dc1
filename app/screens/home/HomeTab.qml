import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The dashboard tab: greeting, four figures, the sessions the service is
// working on, the next events and the due tasks, each leading to its page.
// `refresh` is the shell's change counter of this tab: every change reloads.
Page {
    id: root
    objectName: "HomeTab"
    property int refresh: 0
    readonly property alias screenState: home
    // Asks the shell for another tab (1: events, 2: tasks).
    signal go(int index)

    background: Rectangle { color: "transparent" }

    HomeTabState {
        id: home
        context: root
    }
    onRefreshChanged: home.reload()
    Component.onCompleted: home.reload()

    header: Item {
        implicitHeight: 76
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 20
            anchors.rightMargin: 12
            spacing: 8
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "greeting"
                    Layout.fillWidth: true
                    text: home.greeting
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 22
                    font.bold: true
                    color: C.onSurface
                    elide: Text.ElideRight
                }
                Text {
                    Layout.fillWidth: true
                    text: I18n.tr("home_sub")
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: C.muted
                    elide: Text.ElideRight
                }
            }
            NotificationBell {
                refresh: root.refresh
            }
            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: 20
                color: C.accentSoft
                Text {
                    anchors.centerIn: parent
                    text: home.avatar
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 17
                    font.bold: true
                    color: C.accent
                }
            }
        }
    }

    Flickable {
        id: scroller
        objectName: "homeScroller"
        anchors.fill: parent
        contentHeight: body.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body
            x: 16
            width: scroller.width - 32
            spacing: 0

            Spinner {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 48
                visible: !home.loaded && home.error === ""
                size: 28
            }
            EmptyState {
                objectName: "homeError"
                Layout.fillWidth: true
                Layout.topMargin: 48
                visible: !home.loaded && home.error !== ""
                icon: "cloud_off"
                title: I18n.tr("err_load")
                text: home.error
                action: AppButton {
                    outlined: true
                    text: I18n.tr("retry")
                    onClicked: home.reload()
                }
            }

            GridLayout {
                id: grid
                objectName: "figures"
                Layout.fillWidth: true
                Layout.topMargin: 4
                visible: home.loaded
                columns: 2
                rowSpacing: 10
                columnSpacing: 10
                readonly property real tileWidth: (width - columnSpacing) / 2
                Repeater {
                    model: home.figures
                    HomeFigure {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: grid.tileWidth
                        Layout.preferredHeight: grid.tileWidth / 1.75
                        objectName: "figure_" + modelData.key
                        iconName: modelData.key === "events" ? "event"
                            : modelData.key === "sessions" ? "graphic_eq"
                            : modelData.key === "audio" ? "schedule" : "checklist"
                        value: modelData.value
                        label: modelData.label
                        tone: modelData.tone
                        tappable: modelData.tab >= 0
                        onClicked: if (tappable) root.go(modelData.tab)
                    }
                }
            }

            HomeSectionHead {
                visible: home.loaded && home.active.length > 0
                title: I18n.tr("in_progress")
            }
            Repeater {
                model: home.loaded ? home.active : []
                HomeActiveCard {
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8
                    session: modelData
                    onClicked: home.showSession(index)
                }
            }

            HomeSectionHead {
                visible: home.loaded
                title: I18n.tr("upcoming_events")
                seeAll: true
                onSeeAllClicked: root.go(1)
            }
            HomeListCard {
                objectName: "upcomingCard"
                visible: home.loaded
                hint: I18n.tr("upcoming_none")
                count: home.upcoming.length
                Repeater {
                    model: home.upcoming
                    HomeUpcomingRow {
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        event: modelData
                        divided: index > 0
                        onClicked: home.showEvent(index)
                    }
                }
            }

            HomeSectionHead {
                visible: home.loaded
                title: I18n.tr("tasks_due")
                seeAll: true
                onSeeAllClicked: root.go(2)
            }
            HomeListCard {
                objectName: "dueCard"
                visible: home.loaded
                hint: I18n.tr("tasks_due_none")
                count: home.due.length
                Repeater {
                    model: home.due
                    HomeDueRow {
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        task: modelData
                        divided: index > 0
                        onEditRequested: home.edit(index)
                        onDeleteRequested: home.remove(index)
                    }
                }
            }
        }
    }

    PullToRefresh {
        flickable: scroller
        action: () => home.reload()
    }

    KeepFocusInView {
        flickable: scroller
    }
}
