import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One onboarding slide: a round accent-tinted badge with the icon, the
// title and the body text, centred.
Item {
    id: root
    property string icon
    property string title
    property string text

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 0

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 128
            implicitHeight: 128
            radius: 64
            color: C.accentSoft
            Icon {
                anchors.centerIn: parent
                name: root.icon
                size: 60
                color: C.accent
            }
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: 36
            text: root.title
            font.family: Theme.fontFamily
            font.pixelSize: 26
            font.bold: true
            color: C.onSurface
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: 14
            text: root.text
            font.family: Theme.fontFamily
            font.pixelSize: 16
            color: C.muted
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeight: 1.15
        }
    }
}
