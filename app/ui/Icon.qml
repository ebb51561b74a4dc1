import QtQuick
import Quillory

// A Material icon by name ("check_circle"). Draws nothing when the icon font
// is not bundled or the name is unknown; keeps its size either way.
Text {
    id: root
    property string name
    property real size: 24
    property bool outlined: false

    text: name ? Theme.glyph(name) : ""
    color: C.onSurface
    font.family: outlined ? Theme.iconOutlinedFamily : Theme.iconFamily
    font.pixelSize: size
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText
    Accessible.ignored: true
}
