import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One notification: its type's icon, its text and age, a dot while unread.
// Swiped from the end edge toward the start edge, it goes away.
SwipeDelegate {
    id: root
    required property int index
    required property string notificationId
    required property bool read
    required property string message
    required property string age
    required property string iconName
    required property string iconTone

    signal removed()

    padding: 0
    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12
    Accessible.name: message
    focusPolicy: Qt.StrongFocus // Tab reaches the row

    background: Rectangle {
        color: !root.read ? C.accentSoft : (root.hovered || root.visualFocus ? C.sunk : C.surface)
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: C.line
        }
        // Inside the row: the list clips what lies outside it.
        FocusRing {
            control: root
            anchors.margins: 2
            radius: 6
        }
    }

    contentItem: RowLayout {
        spacing: 14
        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 40
            implicitHeight: 40
            radius: 20
            color: C.sunk
            Icon {
                anchors.centerIn: parent
                name: root.iconName
                size: 20
                color: root.iconTone === "live" ? C.live : C.accent
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: root.message
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: root.read ? Font.Normal : Font.DemiBold
                color: C.onSurface
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                visible: root.age !== ""
                text: root.age
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: C.muted
            }
        }
        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            visible: !root.read
            implicitWidth: 10
            implicitHeight: 10
            radius: 5
            color: C.accent
        }
    }

    // Only the end side: the row moves toward the start edge.
    swipe.right: Rectangle {
        width: root.width
        height: root.height
        anchors.right: parent.right
        color: C.liveSoft
        Icon {
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            name: "delete"
            size: 24
            color: C.live
        }
    }
    swipe.onCompleted: root.removed()

    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
}
