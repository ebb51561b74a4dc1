import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory

// The page menu: one row per entry {value, icon, text, danger}.
Menu {
    id: root
    property var entries: []
    signal chosen(string value)

    objectName: "pageMenu"
    modal: true
    dim: false

    Instantiator {
        model: root.entries
        delegate: MenuItem {
            id: entry
            required property var modelData
            objectName: "menu_" + modelData.value
            contentItem: RowLayout {
                spacing: 12
                EventIcon {
                    icon: entry.modelData.icon
                    size: 20
                    color: entry.modelData.danger ? C.live : C.onSurface
                }
                Text {
                    Layout.fillWidth: true
                    text: entry.modelData.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    color: entry.modelData.danger ? C.live : C.onSurface
                }
            }
            onTriggered: root.chosen(modelData.value)
        }
        onObjectAdded: (index, object) => root.insertItem(index, object)
        onObjectRemoved: (index, object) => root.removeItem(object)
    }
}
