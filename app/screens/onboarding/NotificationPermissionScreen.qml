import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Phone builds: asks for permission to send notifications, at the end of
// onboarding or from the settings tab.
Page {
    id: root
    objectName: "NotificationPermissionScreen"
    property alias fromSettings: permState.fromSettings
    readonly property alias screenState: permState

    function enable() {
        return permState.enable()
    }

    NotificationPermissionScreenState {
        id: permState
        onCloseRequested: NavKey.pop()
    }

    background: Rectangle { color: C.scheme.pageBackground }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 14

        Item {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 120
            implicitHeight: 120
            Rectangle {
                anchors.fill: parent
                radius: 60
                color: C.accentSoft
                Icon {
                    anchors.centerIn: parent
                    name: "notifications"
                    size: 56
                    color: C.accent
                }
            }
            Rectangle {
                x: 80
                y: 14
                width: 26
                height: 26
                radius: 13
                color: C.live
                Label {
                    anchors.centerIn: parent
                    text: "1"
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.bold: true
                    color: "white"
                }
            }
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: 12
            text: I18n.tr("notif_title")
            font.family: Theme.fontFamily
            font.pixelSize: 24
            font.bold: true
            color: C.onSurface
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            text: I18n.tr("notif_text")
            font.family: Theme.fontFamily
            font.pixelSize: 15
            color: C.muted
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Repeater {
            model: [["auto_awesome", "notif_b1"], ["error_outline", "notif_b2"]]
            RowLayout {
                required property var modelData
                Layout.fillWidth: true
                spacing: 12
                Icon {
                    name: modelData[0]
                    size: 22
                    color: C.accent
                }
                Label {
                    Layout.fillWidth: true
                    text: I18n.tr(modelData[1])
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    color: C.onSurface
                    wrapMode: Text.Wrap
                }
            }
        }
        AsyncButton {
            objectName: "enable"
            Layout.fillWidth: true
            Layout.topMargin: 12
            text: I18n.tr("notif_enable")
            task: root.enable
        }
        AppButton {
            objectName: "later"
            Layout.alignment: Qt.AlignHCenter
            flat: true
            text: I18n.tr("notif_later")
            onClicked: permState.later()
        }
    }
}
