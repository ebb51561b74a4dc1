import QtQuick
import QtQuick.Layouts
import Quillory

// Stand-in of the dashboard tab: its name, its reload counter and the
// notification bell of its app bar.
Item {
    id: root
    objectName: "HomeTab"
    // The shell's change counter; each change reloads the tab.
    property int refresh: 0
    // How many reloads the counter has asked for (tests read it).
    property int reloads: 0
    onRefreshChanged: reloads++

    // Asks the shell for another tab (the events and tasks tiles).
    signal go(int index)

    TabStandin {
        anchors.fill: parent
        icon: "dashboard"
        title: I18n.tr("nav_dashboard")

        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: 12
            LinkButton {
                iconName: "calendar_month"
                text: I18n.tr("nav_events")
                onClicked: root.go(1)
            }
            LinkButton {
                iconName: "checklist"
                text: I18n.tr("nav_tasks")
                onClicked: root.go(2)
            }
        }
    }

    NotificationBell {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 6
        anchors.rightMargin: 8
        refresh: root.refresh
    }
}
