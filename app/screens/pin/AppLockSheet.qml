import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The app-lock sheet of the settings tab (opened while a PIN is stored):
// change the PIN, biometrics, the auto-lock delay, switch the PIN off.
// Emits closedWith(action) once when it closes, then destroys itself.
Popup {
    id: root
    objectName: "appLockSheet"
    property bool dark: false
    readonly property string themeName: dark ? "dark" : "light"
    // What closed the sheet: "change" or "off" (a PIN flow to run), else "".
    property string action: ""
    signal closedWith(var value)

    // The flows are pages: the sheet closes for them, and its opener runs
    // the flow and opens the sheet again where the Part keeps it open.
    function runFlow(which) {
        action = which
        close()
    }

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: parent ? Math.min(parent.width, 720) : 480
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 0
    topPadding: 8
    bottomPadding: 16
    Material.theme: dark ? Material.Dark : Material.Light

    Overlay.modal: ModalScrim { popup: root; color: Qt.rgba(0, 0, 0, 0.4) }

    enter: Transition {
        NumberAnimation { property: "y"; from: root.parent ? root.parent.height : 0; duration: 220; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "y"; to: root.parent ? root.parent.height : 0; duration: 180; easing.type: Easing.InCubic }
    }

    AppLockSheetState {
        id: sheetState
    }
    Component.onCompleted: sheetState.load()

    background: Item {
        PopupGuard {}
        C.theme: root.themeName
        Rectangle {
            anchors.fill: parent
            radius: 24
            color: C.surface
        }
        Rectangle {
            // Square bottom corners: the sheet stands on the window's edge.
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 24
            color: C.surface
        }
    }

    contentItem: ColumnLayout {
        C.theme: root.themeName
        spacing: 0

        Item {
            // The drag handle: a swipe down dismisses the sheet.
            objectName: "dragHandle"
            Layout.fillWidth: true
            implicitHeight: 24
            Rectangle {
                anchors.centerIn: parent
                width: 32
                height: 4
                radius: 2
                color: C.line
            }
            DragHandler {
                target: null
                xAxis.enabled: false
                onActiveChanged: if (!active && centroid.scenePosition.y - centroid.scenePressPosition.y > 60) root.close()
            }
        }

        AppLockRow {
            objectName: "changeRow"
            iconName: "password"
            text: I18n.tr("pin_change")
            onClicked: root.runFlow("change")
        }
        AppLockRow {
            objectName: "bioRow"
            iconName: "face_unlock"
            text: I18n.tr("app_lock_bio")
            subtitle: sheetState.bioKnown && !sheetState.bioAvailable ? I18n.tr("app_lock_unavailable") : ""
            enabled: sheetState.bioKnown && sheetState.bioAvailable
            chevron: false
            onClicked: sheetState.setBio(!sheetState.bioEnabled)
            Switch {
                id: bioSwitch
                objectName: "bioSwitch"
                enabled: sheetState.bioKnown && sheetState.bioAvailable
                checked: sheetState.bioEnabled
                onToggled: {
                    const wanted = checked
                    // Shows the stored value until the prompt answered.
                    checked = Qt.binding(() => sheetState.bioEnabled)
                    sheetState.setBio(wanted)
                }
            }
        }
        AppLockRow {
            objectName: "autoRow"
            iconName: "timer"
            text: I18n.tr("app_lock_auto")
            subtitle: sheetState.autoLabel
            onClicked: sheetState.pickAuto(root.contentItem)
        }
        AppLockRow {
            objectName: "offRow"
            iconName: "lock_open"
            tint: C.live
            chevron: false
            text: I18n.tr("pin_off")
            onClicked: root.runFlow("off")
        }
    }

    onClosed: {
        closedWith(action)
        destroy()
    }
}
