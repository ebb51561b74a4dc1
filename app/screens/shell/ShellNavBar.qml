import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The shell's bottom navigation bar: five destinations, the selected one
// with a filled icon on a pill. `chosen` fires also for the shown tab.
Rectangle {
    id: root
    property int currentIndex: 0
    property var labelKeys: []
    signal chosen(int index)

    readonly property var icons: ["dashboard", "calendar_month", "checklist", "folder_open", "settings"]
    readonly property var outlinedIcons: ["dashboard", "calendar_month", "checklist_rtl", "folder_open", "settings"]

    // The bar holds its destinations with 12 points above and below them.
    implicitHeight: row.implicitHeight + 1
    color: C.surface

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: C.line
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.topMargin: 1
        spacing: 0

        Repeater {
            model: root.labelKeys.length
            delegate: AbstractButton {
                id: dest
                required property int index
                readonly property bool selected: index === root.currentIndex
                objectName: "nav_" + index
                Layout.fillWidth: true
                Layout.fillHeight: true
                topPadding: 12
                bottomPadding: 12
                Accessible.role: Accessible.PageTab
                Accessible.name: I18n.tr(root.labelKeys[index])
                onClicked: root.chosen(index)

                contentItem: ColumnLayout {
                    spacing: 4
                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: 56
                        implicitHeight: 30
                        radius: 15
                        color: dest.selected ? C.accentSoft : dest.hovered ? C.sunk : "transparent"
                        border.width: dest.visualFocus ? 2 : 0
                        border.color: C.scheme.primary
                        Behavior on color { ColorAnimation { duration: 150 } }
                        Icon {
                            anchors.centerIn: parent
                            name: dest.selected ? root.icons[dest.index] : root.outlinedIcons[dest.index]
                            outlined: !dest.selected
                            size: 22
                            color: dest.selected ? C.accent : C.muted
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: I18n.tr(root.labelKeys[dest.index])
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.weight: dest.selected ? Font.Bold : Font.Medium
                        color: dest.selected ? C.onSurface : C.muted
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                    }
                }
                background: Item {}
            }
        }
    }
}
