import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The modal bottom sheet of the events area's forms and pickers: top
// corners rounded (18), a title row with a close button, scrolling content.
// done(value) closes it with a result; any other close gives null.
// `finished(result)` fires once, after the sheet has closed and its request
// (while `busy`) has ended.
Popup {
    id: root
    property string title
    property real maxFraction: 0.92
    property var result: null
    // Set by a sheet that sends: true while its request runs.
    property bool busy: false
    default property alias content: body.data
    signal finished(var result)

    function done(value) {
        result = value
        close()
    }

    // Set by the opener: the window root and the theme in effect there.
    property bool dark: false
    readonly property string themeName: dark ? "dark" : "light"
    Material.theme: dark ? Material.Dark : Material.Light
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    width: parent ? Math.min(parent.width, 720) : 480
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    // The height of an open sheet below this one (set by the opener). When
    // the two nearly match, this one takes the same top edge, so no strip
    // of the lower sheet's title shows above it.
    property real coverHeight: 0
    readonly property real ownHeight: coverHeight > implicitHeight && coverHeight - implicitHeight < 72
                                      ? coverHeight : implicitHeight
    height: parent ? Math.min(ownHeight, parent.height * maxFraction) : ownHeight
    implicitHeight: titleRow.implicitHeight + body.implicitHeight + 40

    Overlay.modal: ModalScrim { popup: root; color: Qt.rgba(0, 0, 0, 0.32) }

    background: Rectangle {
        PopupGuard {}
        C.theme: root.themeName
        color: C.surface
        radius: 18
        // Square bottom corners: the sheet stands on the window's edge.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 18
            color: parent.color
        }
    }

    enter: Transition {
        NumberAnimation { property: "y"; from: root.parent ? root.parent.height : 0; duration: 220; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "y"; to: root.parent ? root.parent.height : 0; duration: 180; easing.type: Easing.InCubic }
    }

    contentItem: ColumnLayout {
        C.theme: root.themeName
        spacing: 0
        RowLayout {
            id: titleRow
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 8
            Layout.topMargin: 12
            Text {
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.bold: true
                color: C.onSurface
                elide: Text.ElideRight
            }
            IconButton {
                objectName: "closeButton"
                contentItem: Icon { name: "close"; size: 22; color: C.muted }
                ToolTip.visible: hovered
                ToolTip.text: I18n.tr("close")
                onClicked: root.close()
            }
        }
        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: body.implicitHeight + 28
            contentHeight: body.implicitHeight + 28
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            ColumnLayout {
                id: body
                x: 20
                y: 8
                width: scroller.width - 40
                spacing: 14
            }
        }
        KeepFocusInView {
            flickable: scroller
        }
    }

    OutcomeLatch {
        popup: root
        busy: root.busy
        onSettled: {
            root.finished(root.result)
            root.destroy()
        }
    }
}
