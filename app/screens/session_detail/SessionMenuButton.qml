import QtQuick
import QtQuick.Controls
import Quillory

// The session menu: one entry per row of `entries` ({value, label, danger}).
IconButton {
    id: root
    property var entries: []
    signal chosen(string value)

    objectName: "sessionMenu"
    contentItem: Icon { name: "more_vert"; size: 24; color: C.onSurface }
    onClicked: menu.open()

    Menu {
        id: menu
        y: root.height
        Repeater {
            model: root.entries
            MenuItem {
                required property var modelData
                objectName: "menu_" + modelData.value
                text: modelData.label
                font.family: Theme.fontFamily
                palette.windowText: modelData.danger ? C.live : C.onSurface
                onTriggered: root.chosen(modelData.value)
            }
        }
    }
}
