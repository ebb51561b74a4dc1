import QtQuick
import QtQuick.Controls.Material
import Quillory

// The session menu: one entry per row of `entries` ({value, text, icon, danger}).
IconButton {
    id: root
    property var entries: []
    signal chosen(string value)

    objectName: "sessionMenu"
    contentItem: Icon { name: "more_vert"; size: 24; color: C.onSurface }
    onClicked: menu.open()

    AppMenu {
        id: menu
        objectName: "sessionMenuPopup"
        y: root.height
        entries: root.entries
        onChosen: value => root.chosen(value)
    }
}
