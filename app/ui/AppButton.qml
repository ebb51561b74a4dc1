import QtQuick
import QtQuick.Controls.Material
import Quillory

// The button of the theme: filled (default), outlined or text (`flat`); at
// least 48 x 48 with corner radius 10. `tint` replaces the primary colour.
Button {
    id: root
    property bool outlined: false
    property color tint: C.accent
    // The label on a filled button (a name starting with "on" would read as a signal handler).
    property color labelColor: C.scheme.onPrimary
    property string iconName
    property bool busy: false
    // True when tint is the caller's colour: an outlined button then takes it as its border.
    property bool customTint: false

    readonly property bool filledStyle: !outlined && !flat
    readonly property color foreground: !enabled && !busy ? Qt.rgba(C.onSurface.r, C.onSurface.g, C.onSurface.b, 0.38)
                                       : filledStyle ? labelColor : tint

    implicitHeight: 48
    implicitWidth: Math.max(48, implicitContentWidth + leftPadding + rightPadding)
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    leftPadding: flat ? 12 : (iconName || busy ? 16 : 24)
    rightPadding: flat ? 12 : 24
    font.family: Theme.fontFamily
    font.pixelSize: 15
    font.weight: Font.DemiBold

    contentItem: Item {
        readonly property real lead: root.busy || root.iconName !== "" ? 28 : 0
        // From implicit widths only: the row's own width depends on ours.
        // Rounded up, since layouts round our width to whole pixels and a
        // label a fraction too narrow elides.
        implicitWidth: lead + (label.text !== "" ? Math.ceil(label.implicitWidth) : (lead > 0 ? -8 : 0))
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            spacing: 8
            Spinner {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.busy
                size: 18
                stroke: 2
                color: root.foreground
            }
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                visible: !root.busy && root.iconName !== ""
                name: root.iconName
                size: 20
                color: root.foreground
            }
            Label {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, Math.max(0, row.parent.width - row.parent.lead))
                text: root.text
                font: root.font
                color: root.foreground
                elide: Text.ElideRight
                visible: text !== ""
            }
        }
    }

    background: Rectangle {
        radius: 10
        color: root.filledStyle
               ? (root.enabled || root.busy ? root.tint : Qt.rgba(C.onSurface.r, C.onSurface.g, C.onSurface.b, 0.12))
               : "transparent"
        border.width: root.outlined ? 1 : 0
        border.color: root.outlined && root.enabled ? (root.customTint ? root.tint : C.line) : C.line
        Rectangle {
            // State layer: hover and press tint, as Material 3 does.
            anchors.fill: parent
            radius: parent.radius
            color: root.foreground
            opacity: !root.enabled ? 0 : root.pressed ? 0.12 : root.hovered || root.visualFocus ? 0.08 : 0
            Behavior on opacity { NumberAnimation { duration: 120 } }
        }
        FocusRing {
            control: root
        }
    }
}
