import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The signed-in user's screen: five tabs behind a bottom navigation bar. All
// five views stay alive; switching shows another without rebuilding any.
// Home is built with the shell, the others between the frames that follow.
Page {
    id: root
    objectName: "MainShell"
    readonly property MainShellState screenState: MainShellState {}
    // The five tab views in order (tests read them); a tab still being built
    // is null.
    readonly property var tabs: [home, events.item, tasks.item, files.item, more.item]

    background: Rectangle { color: C.scheme.pageBackground }

    // The other tabs' files are read and built between the frames after the
    // first; a tab chosen while it is still being built is finished at once.
    component LazyTab: Loader {
        required property bool current
        asynchronous: !current
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: root.screenState.currentIndex

        HomeTab {
            id: home
            refresh: root.screenState.homeRefresh
            onGo: index => root.screenState.go(index)
        }
        LazyTab {
            id: events
            current: root.screenState.currentIndex === MainShellState.Events
            source: "../events/EventsScreen.qml"
            onLoaded: item.refresh = Qt.binding(() => root.screenState.eventsRefresh)
        }
        LazyTab {
            id: tasks
            current: root.screenState.currentIndex === MainShellState.Tasks
            source: "../tasks/TasksTab.qml"
            onLoaded: item.refresh = Qt.binding(() => root.screenState.tasksRefresh)
        }
        LazyTab {
            id: files
            current: root.screenState.currentIndex === MainShellState.Files
            source: "../files/FilesTab.qml"
            onLoaded: item.refresh = Qt.binding(() => root.screenState.filesRefresh)
        }
        LazyTab {
            id: more
            current: root.screenState.currentIndex === MainShellState.Settings
            source: "../more/MoreTab.qml"
        }
    }

    footer: ShellNavBar {
        currentIndex: root.screenState.currentIndex
        labelKeys: root.screenState.labelKeys
        onChosen: index => root.screenState.go(index)
    }

    Component.onCompleted: screenState.shown()
}
