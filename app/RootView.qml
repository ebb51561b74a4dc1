import QtQuick
import QtQuick.Controls
import Quillory

// The root view: the one navigator, the lock screen over everything while
// locked, and on the desktop a centred column at most 720 wide.
Item {
    id: root

    // The theme's low surface colour; the interface kit's theme replaces it.
    property color surfaceLow: "#f3f0f5"

    RootViewState {
        id: rootState
    }

    // Any press or drag restarts the app lock's inactivity timer; the event
    // still reaches the control under the pointer.
    PointerActivity {
        window: root.Window.window
        onActivity: AppLock.touch()
    }

    Rectangle {
        anchors.fill: parent
        color: rootState.desktop ? root.surfaceLow : "transparent"
    }

    // Disabled while locked: nothing below the lock screen takes pointer or
    // keys, and a focused field there loses its focus.
    Item {
        id: content
        objectName: "content"
        anchors.fill: parent
        enabled: !AppLock.locked

        NavStack {
            id: stack
            objectName: "navigator"
            anchors.horizontalCenter: parent.horizontalCenter
            width: rootState.desktop ? Math.min(parent.width, 720) : parent.width
            height: parent.height
            initialItem: rootState.firstPage.toString()
            focus: true
        }
    }

    Loader {
        id: lock
        objectName: "lockLayer"
        anchors.fill: parent
        active: AppLock.locked
        focus: active
        sourceComponent: Component {
            LockScreen {}
        }
        onLoaded: item.forceActiveFocus()
        // Keys go back to the screens once the lock opens.
        onActiveChanged: if (!active) stack.forceActiveFocus()
    }
}
