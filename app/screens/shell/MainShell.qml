import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory

// The signed-in user's screen: five tabs behind a bottom navigation bar. All
// five views stay alive; switching shows another without rebuilding any.
Page {
    id: root
    objectName: "MainShell"
    readonly property MainShellState screenState: MainShellState {}
    // The five tab views in order (tests read them).
    readonly property var tabs: [home, events, tasks, files, more]

    background: Rectangle { color: C.scheme.pageBackground }

    StackLayout {
        anchors.fill: parent
        currentIndex: root.screenState.currentIndex

        HomeTab {
            id: home
            refresh: root.screenState.homeRefresh
            onGo: index => root.screenState.go(index)
        }
        EventsScreen {
            id: events
            refresh: root.screenState.eventsRefresh
        }
        TasksTab {
            id: tasks
            refresh: root.screenState.tasksRefresh
        }
        FilesTab {
            id: files
            refresh: root.screenState.filesRefresh
        }
        MoreTab {
            id: more
        }
    }

    footer: ShellNavBar {
        currentIndex: root.screenState.currentIndex
        labelKeys: root.screenState.labelKeys
        onChosen: index => root.screenState.go(index)
    }

    Component.onCompleted: screenState.shown()
}
