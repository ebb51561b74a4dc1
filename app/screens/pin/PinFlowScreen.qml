import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Sets up, changes or switches off the PIN; closes with true once done.
// The back button (or Escape) leaves without a result and keeps the stored PIN.
Page {
    id: root
    objectName: "PinFlowScreen"
    property alias mode: flowState.mode
    readonly property alias flowState: flowState

    PinFlowScreenState {
        id: flowState
        onFinished: NavKey.pop(true)
    }

    background: Rectangle { color: C.scheme.pageBackground }

    header: ToolBar {
        background: Rectangle { color: C.scheme.pageBackground }
        RowLayout {
            anchors.fill: parent
            spacing: 4
            IconButton {
                objectName: "back"
                implicitWidth: 48
                implicitHeight: 48
                focusPolicy: Qt.NoFocus
                Accessible.name: I18n.tr("auth_back")
                contentItem: Icon {
                    name: "arrow_back"
                    size: 24
                    color: C.onSurface
                }
                onClicked: NavKey.pop()
            }
            Label {
                Layout.fillWidth: true
                text: I18n.tr(flowState.titleKey)
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.bold: true
                color: C.onSurface
                elide: Text.ElideRight
            }
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, pad.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        PinPad {
            id: pad
            objectName: "pinPad"
            width: Math.min(flick.width - 32, 360)
            x: (flick.width - width) / 2
            y: Math.max(24, (flick.height - implicitHeight) / 2 - 24)
            focus: true
            title: I18n.tr(flowState.padTitleKey)
            hint: flowState.padHintKey !== "" ? I18n.tr(flowState.padHintKey) : ""
            handler: flowState
        }
    }

    // The pad has the keys whenever the screen is the one shown.
    StackView.onActivated: pad.forceActiveFocus()

    Shortcut {
        sequence: StandardKey.Cancel
        onActivated: NavKey.pop()
    }

    KeepFocusInView {
        flickable: flick
    }
}
