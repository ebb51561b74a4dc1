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
        border.width: 1
        border.color: C.line
    }
}
