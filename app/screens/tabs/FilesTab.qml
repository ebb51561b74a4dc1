import QtQuick
import Quillory

// Stand-in of the files tab: its name and its reload counter.
TabStandin {
    id: root
    objectName: "FilesTab"
    // The shell's change counter; each change reloads the tab.
    property int refresh: 0
    // How many reloads the counter has asked for (tests read it).
    property int reloads: 0
    onRefreshChanged: reloads++

    icon: "folder_open"
    title: I18n.tr("nav_files")
}
