import QtQuick
import QtQuick.Controls.Material
import Quillory

// The box of a text field of the theme: surface fill, corner radius 10,
// 1-point hairline (2-point primary when focused) and the label, which
// floats onto the top edge once the field is focused or filled.
Item {
    id: root
    property string label
    property bool floated: false
    property bool focused: false
    property bool error: false
    property string iconName
    property real textStart: 14

    readonly property color accent: error ? C.live : focused ? C.scheme.primary : C.muted

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: C.surface
        border.width: root.focused ? 2 : 1
        border.color: root.error ? C.live : root.focused ? C.scheme.primary : C.line
        Behavior on border.color { ColorAnimation { duration: 120 } }
    }

    Icon {
        visible: root.iconName !== ""
        name: root.iconName
        size: 20
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        color: root.focused ? C.scheme.primary : C.muted
    }

    Rectangle {
        // Cuts the border behind the floating label.
        visible: root.floated && root.label !== ""
        x: caption.x - 4
        y: caption.y
        width: caption.width + 8
        height: caption.height
        color: C.surface
    }
    Label {
        id: caption
        visible: root.label !== ""
        text: root.label
        textFormat: Text.PlainText
        x: root.floated ? 12 : root.textStart
        y: root.floated ? -height / 2 : (root.height - height) / 2
        font.family: Theme.fontFamily
        font.pixelSize: root.floated ? 12 : 15
        color: root.accent
        elide: Text.ElideRight
        width: Math.min(implicitWidth, root.width - x - 14)
        Behavior on y { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
        Behavior on x { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
    }
}
