import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// A tappable field that looks like a text field: a leading icon (named as
// EventIcon takes them), a text and
// an optional trailing icon; `activated()` on a tap, Space or Enter.
Control {
    id: root
    property string label
    property string iconName
    property string text
    property string trailingIcon
    signal activated()

    implicitHeight: 52
    leftPadding: 14 + 30
    rightPadding: 8
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: label + " " + text

    background: FieldFrame {
        label: root.label
        floated: root.label !== ""
        focused: root.visualFocus || tap.pressed
        EventIcon {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            icon: root.iconName
            size: 20
            color: parent.focused ? C.scheme.primary : C.muted
        }
    }

    contentItem: RowLayout {
        spacing: 4
        Text {
            Layout.fillWidth: true
            text: root.text
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 15
            color: C.onSurface
            elide: Text.ElideRight
            maximumLineCount: 1
            verticalAlignment: Text.AlignVCenter
        }
        Icon {
            visible: root.trailingIcon !== ""
            name: root.trailingIcon
            size: 24
            color: C.muted
        }
    }

    // A MouseArea, not a tap handler: those see taps on an overlay above too.
    MouseArea {
        id: tap
        anchors.fill: parent
        onClicked: root.activated()
    }
    Keys.onSpacePressed: activated()
    Keys.onReturnPressed: activated()
}
