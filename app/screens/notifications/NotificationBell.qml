import QtQuick
import QtQuick.Controls.Material
import Quillory

// The bell of the dashboard's app bar: the unread count as a badge, kept
// current by polling; opens the notification page. `refresh` is the home
// tab's change counter.
IconButton {
    id: root
    objectName: "NotificationBell"
    property int refresh: 0
    readonly property alias bellState: bell

    NotificationBellState {
        id: bell
        refresh: root.refresh
    }

    implicitWidth: 48
    implicitHeight: 48
    ToolTip.visible: hovered
    ToolTip.text: I18n.tr("notifications")
    Accessible.name: bell.badgeVisible ? I18n.tr("notifications") + " (" + bell.badgeText + ")" : I18n.tr("notifications")

    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: "notifications"
            size: 26
            color: C.onSurface
        }
        Rectangle {
            objectName: "bellBadge"
            visible: bell.badgeVisible
            x: parent.width / 2 + 2
            y: parent.height / 2 - 16
            height: 18
            width: Math.max(18, badgeLabel.implicitWidth + 10)
            radius: 9
            color: C.live
            Text {
                id: badgeLabel
                anchors.centerIn: parent
                text: bell.badgeText
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.bold: true
                color: C.dark ? C.surface : "white"
            }
        }
    }

    onClicked: bell.open()
}
