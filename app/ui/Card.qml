import QtQuick
import QtQuick.Controls.Material
import Quillory

// A card of the theme: surface, corner radius 14, 1-point hairline, no
// elevation and no outer margin.
Pane {
    id: root
    padding: 16
    // A card is a focus scope: Tab into it would go to the child focused
    // there last, past the card itself, so it forgets that child when the
    // focus leaves.
    onActiveFocusChanged: if (!activeFocus) forgetFocus(contentItem)
    function forgetFocus(item) {
        for (let i = 0; i < item.children.length; ++i) {
            item.children[i].focus = false
            forgetFocus(item.children[i])
        }
    }
    background: Rectangle {
        color: C.surface
        radius: 14
        // A card that takes the keyboard focus shows it as a ring.
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? C.scheme.primary : C.line
    }
}
