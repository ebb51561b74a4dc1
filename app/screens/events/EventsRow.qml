import QtQuick
import QtQuick.Layouts
import Quillory

// One row of the events list: a month header or an event card.
Item {
    id: root
    // Lets the list header tell a row that took the focus from its filter field.
    readonly property bool isEventsRow: true
    required property bool header
    required property string groupLabel
    required property int groupCount
    required property var event
    required property string name
    required property string tag
    required property string dateLine
    required property int day
    required property string weekday
    required property var chips
    signal opened(var event)

    implicitHeight: loader.implicitHeight + (header ? 10 : 0)

    Loader {
        id: loader
        width: parent.width
        y: root.header ? 10 : 0
        sourceComponent: root.header ? headerRow : card
    }

    Component {
        id: headerRow
        RowLayout {
            spacing: 8
            Text {
                text: root.groupLabel
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.bold: true
                color: C.onSurface
            }
            Rectangle {
                implicitWidth: Math.max(24, countText.implicitWidth + 14)
                implicitHeight: 22
                radius: 11
                color: C.sunk
                Text {
                    id: countText
                    anchors.centerIn: parent
                    text: root.groupCount
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: C.muted
                }
            }
            Item { Layout.fillWidth: true }
        }
    }

    Component {
        id: card
        EventCard {
            event: root.event
            name: root.name
            tag: root.tag
            dateLine: root.dateLine
            day: root.day
            weekday: root.weekday
            chips: root.chips
            onClicked: root.opened(root.event)
        }
    }
}
