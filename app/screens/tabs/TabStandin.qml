import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory

// What a tab shows until its screen family is built.
Item {
    id: root
    property string icon
    property string title
    default property alias extra: box.data

    ColumnLayout {
        id: box
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        spacing: 16
        EmptyState {
            Layout.fillWidth: true
            icon: root.icon
            title: root.title
            text: I18n.tr("shell_tab_soon")
        }
    }
}
