import QtQuick
import QtQuick.Controls.Material
import Quillory

// Root of a themed subtree: sets the brightness its children inherit (through
// C and the Material style), the text font and, when `filled`, the page
// background. `theme` "" follows the app theme; "light"/"dark" force one.
Control {
    id: root
    property string theme: ""
    property bool filled: true
    readonly property bool dark: C.dark

    C.theme: theme
    Material.theme: C.dark ? Material.Dark : Material.Light
    Material.primary: C.scheme.primary
    Material.accent: C.scheme.primary
    Material.background: C.scheme.pageBackground
    Material.foreground: C.scheme.onSurface
    font.family: Theme.fontFamily
    padding: 0
    background: Rectangle {
        visible: root.filled
        color: C.scheme.pageBackground
        Behavior on color { ColorAnimation { duration: 200 } }
    }
}
