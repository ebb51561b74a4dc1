import QtQuick
import QtQuick.Controls.Material
import Quillory

// A text field of the theme: filled with the surface colour, outlined with
// radius 10, 14/12 padding, floating `label`, optional leading icon.
TextField {
    id: root
    property string label
    property string iconName
    property bool error: false

    implicitHeight: Math.max(52, contentHeight + topPadding + bottomPadding)
    leftPadding: 14 + (iconName !== "" ? 30 : 0)
    rightPadding: 14
    topPadding: 12
    bottomPadding: 12
    topInset: 0
    bottomInset: 0
    font.family: Theme.fontFamily
    font.pixelSize: 15
    color: C.onSurface
    selectionColor: C.accentSoft
    // The text cursor: the style would draw it in its own accent.
    Material.accent: C.scheme.primary
    selectedTextColor: C.onSurface
    placeholderTextColor: C.muted
    verticalAlignment: TextInput.AlignVCenter

    background: FieldFrame {
        implicitWidth: 240
        implicitHeight: 52
        label: root.label
        iconName: root.iconName
        error: root.error
        focused: root.activeFocus
        floated: root.activeFocus || root.text !== "" || root.preeditText !== ""
        textStart: root.leftPadding
    }
}
