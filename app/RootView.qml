import QtQuick
import QtQuick.Controls
import Quillory

// The root view: the one navigator, the lock screen over everything while
// locked, and on the desktop a centred column at most 720 wide.
Item {
    id: root

    // No page until the sign-in is known: the column stays empty for the
    // few ms the keyring takes, then the first screen shows without a
    // transition.
    RootViewState {
        id: rootState
        onFirstPageChanged: stack.push(firstPage.toString(), {}, StackView.Immediate)
    }

    // Any press or drag restarts the app lock's inactivity timer; the event
    // still reaches the control under the pointer.
    PointerActivity {
        window: root.Window.window
        onActivity: AppLock.touch()
    }

    // Enter and Return press the focused button, in pages and popups alike.
    ReturnClicks {
        window: root.Window.window
    }

    // Sheets and dialogs open at the moment of locking wait beneath the lock.
    PopupCurtain {
        id: curtain
        window: root.Window.window
    }

    // The theme, its colours and font for every screen below.
    ThemeScope {
        anchors.fill: parent
        filled: false

        Rectangle {
            anchors.fill: parent
            color: rootState.desktop ? C.scheme.surfaceContainerLow : C.scheme.pageBackground
            Behavior on color { ColorAnimation { duration: 200 } }
        }

        // Disabled while locked: nothing below the lock screen takes pointer
        // or keys, and a focused field there loses its focus.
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
            // Keys go back to a popup that waited beneath, else to the
            // screens, once the lock opens.
            onActiveChanged: {
                if (active)
                    curtain.lower()
                else if (!curtain.lift())
                    stack.forceActiveFocus()
            }
        }

        // One toast area for the whole window, so a toast outlives its page.
        ToastArea {
            anchors.fill: parent
        }
    }
}
