import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One outlined sign-in button of a provider: "browser" on the desktop,
// "google", "apple" or "outlook" on a phone build. The label is the mark in
// a 24 x 24 box and the text of "login_" + provider, centred.
AsyncButton {
    id: root
    property string provider

    outlined: true
    objectName: "provider_" + provider

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: 10
            Item {
                implicitWidth: 24
                implicitHeight: 24
                Spinner {
                    anchors.centerIn: parent
                    visible: root.running
                    size: 18
                    stroke: 2
                    color: C.accent
                }
                Icon {
                    anchors.centerIn: parent
                    visible: !root.running && (root.provider === "browser" || root.provider === "apple")
                    name: root.provider === "apple" ? "phone_iphone" : "open_in_browser"
                    size: root.provider === "apple" ? 26 : 22
                    color: root.provider === "apple" ? (C.dark ? "white" : "black") : C.accent
                }
                Image {
                    anchors.fill: parent
                    visible: !root.running && (root.provider === "google" || root.provider === "outlook")
                    source: root.provider === "google" ? "qrc:/assets/login/google.png"
                          : root.provider === "outlook" ? "qrc:/assets/login/outlook.svg" : ""
                    sourceSize: Qt.size(48, 48)
                    fillMode: Image.PreserveAspectFit
                }
            }
            Label {
                text: I18n.tr("login_" + root.provider)
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: root.enabled ? C.onSurface : C.muted
            }
        }
    }
}
