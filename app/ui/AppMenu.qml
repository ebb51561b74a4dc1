import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The app's popup menu, in the theme's surface and text colours whatever
// the popup layer inherits: one row per entry {value, text, icon, danger}
// (icon optional; a danger row in C.live, icon and text). chosen(value)
// fires for the row picked. A press beside it closes it and reaches nothing.
Menu {
    id: root
    property var entries: []
    signal chosen(string value)
    // The theme where the menu was declared (its rows live in the window's
    // popup layer, outside that subtree).
    readonly property string themeName: C.dark ? "dark" : "light"
    // Rows line up: where any row has an icon, each keeps its place.
    readonly property bool anyIcon: entries.some(e => !!e.icon)

    modal: true
    dim: false
    topPadding: 6
    bottomPadding: 6
    Material.theme: C.dark ? Material.Dark : Material.Light
    Material.background: C.surface
    Material.foreground: C.onSurface
    Material.accent: C.accent

    Overlay.modal: MouseArea {
        acceptedButtons: Qt.AllButtons
        onPressed: root.close()
        onWheel: wheel => wheel.accepted = true
    }

    background: Rectangle {
        objectName: "menuBackground"
        C.theme: root.themeName
        implicitWidth: 220
        color: C.surface
        radius: 10
        border.width: 1
        border.color: C.line
    }

    Instantiator {
        model: root.entries
        delegate: MenuItem {
            id: entry
            required property var modelData
            readonly property color tint: modelData.danger ? C.live : C.onSurface
            objectName: "menu_" + modelData.value
            C.theme: root.themeName
            text: modelData.text
            font.family: Theme.fontFamily
            font.pixelSize: 15
            leftPadding: 16
            rightPadding: 16
            implicitHeight: 48
            contentItem: RowLayout {
                spacing: 12
                Icon {
                    objectName: "menuIcon"
                    visible: root.anyIcon
                    name: (entry.modelData.icon || "").replace(/_outlined$/, "")
                    outlined: (entry.modelData.icon || "").endsWith("_outlined")
                    size: 20
                    color: entry.tint
                }
                Text {
                    objectName: "menuText"
                    Layout.fillWidth: true
                    text: entry.text
                    textFormat: Text.PlainText
                    font: entry.font
                    color: entry.tint
                    elide: Text.ElideRight
                }
            }
            background: Rectangle {
                color: entry.highlighted || entry.down ? C.sunk : "transparent"
            }
            onTriggered: root.chosen(modelData.value)
        }
        onObjectAdded: (index, object) => root.insertItem(index, object)
        onObjectRemoved: (index, object) => root.removeItem(object)
    }
}
