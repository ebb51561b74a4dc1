import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Modal bottom sheet behind showSheetPicker(): a title with a close button
// and one row per option, checked where its value equals `current`.
// Emits closedWith({chosen, value}) once, then destroys itself; closing
// without a row (close button, outside tap, Escape, swipe down) is not chosen.
Popup {
    id: root
    objectName: "sheetPicker"
    property string title
    property var options: []
    property var current
    property bool hasCurrent: false
    property bool dark: false
    property var picked: ({chosen: false, value: undefined})
    readonly property string themeName: dark ? "dark" : "light"
    readonly property var values: (options || []).map(o => o.label !== undefined ? o.value : o[0])
    readonly property var labels: (options || []).map(o => String(o.label !== undefined ? o.label : o[1]))
    signal closedWith(var value)

    function choose(index) {
        picked = {chosen: true, value: values[index]}
        close()
    }
    function isChecked(index) {
        return hasCurrent && values[index] === current
    }

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: parent ? Math.min(parent.width, 640) : 400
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

    background: Item {
        PopupGuard {}
        C.theme: root.themeName
        Rectangle {
            anchors.fill: parent
            radius: 24
            color: C.surface
        }
        Rectangle {
            // Square bottom corners: the sheet sits on the window's edge.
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

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 8
            Layout.bottomMargin: 4
            Label {
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.Bold
                color: C.onSurface
                elide: Text.ElideRight
            }
            IconButton {
                objectName: "closeButton"
                implicitWidth: 48
                implicitHeight: 48
                contentItem: Icon { name: "close"; size: 22; color: C.muted }
                ToolTip.visible: hovered
                ToolTip.text: I18n.tr("close")
                Accessible.name: I18n.tr("close")
                onClicked: root.close()
            }
            DragHandler {
                // A swipe down on the header dismisses the sheet.
                target: null
                yAxis.enabled: true
                xAxis.enabled: false
                onActiveChanged: if (!active && centroid.scenePosition.y - centroid.scenePressPosition.y > 60) root.close()
            }
        }

        ListView {
            id: list
            objectName: "optionList"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, (root.parent ? root.parent.height * 0.75 : 480) - 64)
            clip: true
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            model: root.labels.length
            delegate: ItemDelegate {
                id: row
                required property int index
                readonly property bool isCurrent: root.isChecked(index)
                focusPolicy: Qt.StrongFocus // Tab reaches the row
                width: ListView.view.width
                height: 52
                leftPadding: 24
                rightPadding: 20
                contentItem: RowLayout {
                    spacing: 12
                    Label {
                        Layout.fillWidth: true
                        text: root.labels[row.index]
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: row.isCurrent ? Font.DemiBold : Font.Normal
                        color: C.onSurface
                        elide: Text.ElideRight
                    }
                    Icon {
                        objectName: "check"
                        visible: row.isCurrent
                        name: "check"
                        size: 22
                        color: C.accent
                    }
                }
                onClicked: root.choose(index)
            }
        }
        KeepFocusInView {
            flickable: list
        }
    }

    onClosed: {
        closedWith(picked)
        destroy()
    }
}
