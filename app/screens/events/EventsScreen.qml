import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The events tab: upcoming and past events grouped by month, filtered by a
// free text; creates events and opens their pages. `refresh` is the main
// shell's change counter of the tab: every change reloads the list.
Page {
    id: root
    property int refresh: 0
    readonly property alias listState: screenState

    onRefreshChanged: screenState.reload()
    Component.onCompleted: screenState.reload()

    background: Rectangle { color: "transparent" }

    EventsScreenState {
        id: screenState
        context: root
    }

    function open(event) {
        Events.openEvent(root, event).then(() => { screenState.reload() })
    }

    header: Item {
        implicitHeight: 60
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 20
            anchors.rightMargin: 8
            Text {
                Layout.fillWidth: true
                text: I18n.tr("nav_events")
                font.family: Theme.fontFamily
                font.pixelSize: 22
                font.bold: true
                color: C.onSurface
            }
            IconButton {
                id: searchButton
                objectName: "searchButton"
                visible: Events.searchScreen !== null
                icon.width: 24
                contentItem: Icon { name: "manage_search"; size: 24; color: C.onSurface }
                ToolTip.visible: hovered
                ToolTip.text: I18n.tr("search")
                onClicked: NavKey.pushPage(Events.searchScreen, {})
            }
        }
    }

    ListView {
        id: list
        objectName: "eventList"
        anchors.fill: parent
        topMargin: 4
        leftMargin: 16
        rightMargin: 16
        spacing: 10
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        model: screenState.status === EventsScreenState.List ? screenState.model : null
        header: EventsListHeader {
            width: list.width - list.leftMargin - list.rightMargin
            height: screenState.status === EventsScreenState.List ? implicitHeight : list.height - list.topMargin
            screenState: root.listState
            onRetry: screenState.reload()
        }
        delegate: EventsRow {
            width: list.width - list.leftMargin - list.rightMargin
            onOpened: event => {
                if (list.headerItem)
                    list.headerItem.typing = false
                root.open(event)
            }
        }
        // Room below the end for the floating button: its height and the
        // space around it, so the last card ends clear of it.
        footer: Item { height: fab.height + 2 * fab.anchors.margins; width: 1 }
        ScrollBar.vertical: ScrollBar {}
    }

    KeepFocusInView {
        flickable: list
        bottomMargin: fab.height + 2 * fab.anchors.margins
    }

    PullToRefresh {
        flickable: list
        action: () => screenState.reload()
    }

    Rectangle {
        // Soft shadow under the floating button.
        x: fab.x
        y: fab.y + 3
        width: fab.width
        height: fab.height
        radius: 12
        color: "#000000"
        opacity: 0.14
    }
    AppButton {
        id: fab
        objectName: "newEvent"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        iconName: "add"
        text: I18n.tr("new_item")
        implicitHeight: 56
        onClicked: screenState.newEvent()
    }
}
