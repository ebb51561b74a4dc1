import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Laid over the whole app while it is locked. Takes every press, wheel and
// key, shortcuts of the screens beneath included; the digits and Backspace
// go to the pad.
FocusScope {
    id: root
    objectName: "lockScreen"

    LockScreenState {
        id: lockState
    }

    Rectangle {
        anchors.fill: parent
        color: C.scheme.surface
    }

    // Swallows what would otherwise fall through to the app.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }
    Keys.onPressed: event => event.accepted = true
    // Claimed before the window's shortcuts see the key: a page's Escape
    // or refresh must not act behind the lock.
    Keys.onShortcutOverride: event => event.accepted = true

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, body.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        ColumnLayout {
            id: body
            width: Math.min(parent.width - 32, 360)
            x: (parent.width - width) / 2
            y: Math.max(24, (parent.height - implicitHeight) / 2)
            spacing: 20

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 72
                implicitHeight: 72
                radius: 36
                color: C.accentSoft
                Icon {
                    anchors.centerIn: parent
                    name: "lock"
                    size: 36
                    color: C.accent
                }
            }

            PinPad {
                id: pad
                objectName: "pinPad"
                Layout.fillWidth: true
                focus: true
                title: I18n.tr("app_lock_title")
                hint: I18n.tr("pin_enter")
                handler: lockState
                showBio: lockState.showBio
                onBio: lockState.bio()
                footer: Component {
                    AppButton {
                        objectName: "forgotPin"
                        flat: true
                        tint: C.muted
                        focusPolicy: Qt.NoFocus
                        text: I18n.tr("pin_forgot")
                        onClicked: lockState.forgot(root)
                    }
                }
            }
        }
    }

    // One biometric attempt on the first frame after the lock shows.
    Connections {
        id: firstFrame
        target: root.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false
            lockState.firstFrame()
        }
    }
}
