import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The page of one event: its sessions (a single meeting: the notes of its
// one recording), the event summary, its tasks and its documents, with the
// actions of the bottom bar and the page menu.
Page {
    id: root
    property string eventId
    property string name
    property bool single: false
    readonly property alias pageState: eventState

    background: Rectangle { color: C.scheme.pageBackground }

    EventDetailScreenState {
        id: eventState
        context: root
        eventId: root.eventId
        name: root.name
        singleArg: root.single
    }
    Component.onCompleted: eventState.start()

    header: Column {
        Item {
            width: parent.width
            implicitHeight: 60
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 8
                spacing: 4
                IconButton {
                    objectName: "back"
                    contentItem: Icon { name: "arrow_back"; size: 24; color: C.onSurface }
                    onClicked: NavKey.pop()
                }
                Text {
                    objectName: "pageTitle"
                    Layout.fillWidth: true
                    text: eventState.title
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 20
                    font.bold: true
                    color: C.onSurface
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                EventChip {
                    objectName: "viewOnlyChip"
                    visible: eventState.viewer
                    icon: "visibility_outlined"
                    text: I18n.tr("view_only")
                    fg: C.muted
                    bg: C.sunk
                }
                IconButton {
                    id: menuButton
                    objectName: "pageMenuButton"
                    visible: !eventState.viewer
                    contentItem: Icon { name: "more_vert"; size: 24; color: C.onSurface }
                    onClicked: pageMenu.open()
                    AppMenu {
                        id: pageMenu
                        objectName: "pageMenu"
                        y: menuButton.height
                        entries: eventState.menu
                        onChosen: value => eventState.choose(value)
                    }
                }
            }
        }
        SegTabs {
            objectName: "tabs"
            width: parent.width
            visible: eventState.loaded
            controller: tabs
            labels: eventState.tabLabels
        }
    }

    SwipeView {
        id: tabs
        objectName: "tabPages"
        anchors.fill: parent
        visible: eventState.loaded
        clip: true
        onCurrentIndexChanged: eventState.currentTab = currentIndex

        Repeater {
            model: eventState.loaded ? eventState.tabCount : 0
            Loader {
                // A tab is built when first shown, so that the task list and
                // the documents load only when the user goes there.
                active: SwipeView.isCurrentItem || item !== null
                sourceComponent: {
                    const tab = eventState.single ? ["notes", "tasks", "docs"][index]
                                                   : ["sessions", "summary", "tasks", "docs"][index]
                    return tab === "notes" ? notesTab : tab === "sessions" ? sessionsTab
                         : tab === "summary" ? summaryTab : tab === "tasks" ? tasksTab : docsTab
                }
            }
        }
    }

    // The state chooses the tab (a new tab count, the summary's create
    // button); a swipe or a tap on the tab bar tells the state.
    Connections {
        target: eventState
        function onTabsChanged() {
            if (tabs.currentIndex !== eventState.currentTab)
                tabs.setCurrentIndex(eventState.currentTab)
        }
    }

    Component {
        id: notesTab
        EventNotesTab { screenState: eventState }
    }
    Component {
        id: sessionsTab
        EventSessionsTab { screenState: eventState }
    }
    Component {
        id: summaryTab
        EventTabScroll {
            screenState: eventState
            EventSummaryCard { Layout.fillWidth: true; screenState: eventState }
        }
    }
    Component {
        id: tasksTab
        EventTasksTab { screenState: eventState }
    }
    // The documents panel scrolls and refreshes by itself: it fills the tab.
    Component {
        id: docsTab
        EventDocs {
            eventId: eventState.eventId
            readOnly: eventState.viewer
            onCount: n => eventState.setDocCount(n)
        }
    }

    Spinner {
        anchors.centerIn: parent
        visible: !eventState.loaded && !eventState.failed
        size: 28
    }
    EmptyState {
        objectName: "loadError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        visible: eventState.failed
        icon: "cloud_off"
        title: I18n.tr("err_load")
        action: AppButton {
            objectName: "retryButton"
            outlined: true
            text: I18n.tr("retry")
            onClicked: eventState.retry()
        }
    }

    footer: EventBottomBar { screenState: eventState }
}
