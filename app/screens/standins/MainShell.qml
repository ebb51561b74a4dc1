import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory

// Stand-in main shell until the sign-in area brings the five tabs.
Page {
    id: root

    Component.onCompleted: Push.registerLater()

    Label {
        anchors.centerIn: parent
        text: I18n.tr("app_name")
        font.pixelSize: 26
        font.bold: true
    }

    footer: TabBar {
        id: tabs
        Repeater {
            model: [I18n.tr("nav_dashboard"), I18n.tr("nav_events"), I18n.tr("nav_tasks"), I18n.tr("nav_files"),
                I18n.tr("nav_settings")]
            TabButton {
                required property string modelData
                text: modelData
            }
        }
    }
}
