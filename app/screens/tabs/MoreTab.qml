import QtQuick
import Quillory

// Stand-in of the settings tab (it has no reload counter).
TabStandin {
    objectName: "MoreTab"
    icon: "settings"
    title: I18n.tr("nav_settings")
}
