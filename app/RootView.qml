import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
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
        onLeftMiniLocked: {
            root.Window.window.requestActivate()
            if (lock.item)
                lock.item.forceActiveFocus()
        }
    }

    // Any press, drag, wheel turn or key restarts the app lock's inactivity
    // timer; the event still reaches the control it was meant for.
    InputActivity {
        window: root.Window.window
        onActivity: AppLock.touch()
    }

    // Enter and Return press the focused button, in pages and popups alike.
    ReturnClicks {
        window: root.Window.window
    }

    // A closed popup gives the keys back to the control that opened it, else
    // to the screens, so Escape and Alt+Left keep going back.
    FocusReturn {
        window: root.Window.window
        fallback: stack
    }

    // Sheets and dialogs open at the moment of locking wait beneath the lock;
    // a sign-out closes them all.
    PopupCurtain {
        id: curtain
        window: root.Window.window
        api: Api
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

        // One toast area for the whole window, so a toast outlives its page;
        // above sheets and their dim layers, hidden by the lock, which covers
        // what the screens report.
        ToastArea {
            // The root's overlay, once the root is in its window.
            parent: root.Window.window ? root.Overlay.overlay : null
            anchors.fill: parent
            z: 1000
            visible: !AppLock.locked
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
    }
}
