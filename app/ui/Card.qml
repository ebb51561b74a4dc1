import QtQuick
import QtQuick.Controls
import Quillory

// A card of the theme: surface, corner radius 14, 1-point hairline, no
// elevation and no outer margin.
Pane {
    id: root
    padding: 16
    background: Rectangle {
        color: C.surface
        radius: 14
        // A card that takes the keyboard focus shows it as a ring.
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? C.scheme.primary : C.line
    }
}
