import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory

// Stand-in sign-in screen until the sign-in area brings the real one.
Page {
    id: root

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 12

        Label {
            objectName: "appName"
            Layout.alignment: Qt.AlignHCenter
            text: I18n.tr("app_name")
            font.pixelSize: 26
            font.bold: true
        }
        Label {
            objectName: "tagline"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: I18n.tr("login_tagline")
            opacity: 0.7
            lineHeight: 1.5
        }
        Flow {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 24
            spacing: 4
            Repeater {
                model: I18n.supported
                Button {
                    required property string modelData
                    flat: true
                    highlighted: modelData === I18n.lang
                    text: I18n.tr("ui_" + modelData)
                    onClicked: I18n.setLang(modelData)
                }
            }
        }
    }
}
