import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The notification page: reads, marks and removes notifications and opens
// what each one points to.
Page {
    id: root
    objectName: "NotificationsScreen"
    readonly property alias pageState: screenState

    background: Rectangle { color: C.scheme.pageBackground }

    NotificationsState {
        id: screenState
    }
    Component.onCompleted: screenState.reload()

    header: Item {
        implicitHeight: 60
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 8
            IconButton {
                objectName: "back"
                contentItem: Icon { name: "arrow_back"; size: 24; color: C.onSurface }
                onClicked: NavKey.pop()
            }
            Text {
                Layout.fillWidth: true
                text: I18n.tr("notifications")
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.bold: true
                color: C.onSurface
                elide: Text.ElideRight
            }
            AppButton {
                objectName: "readAllButton"
                visible: screenState.canReadAll
                flat: true
                text: I18n.tr("notif_read_all")
                onClicked: screenState.markAll()
            }
        }
    }

    ListView {
        id: list
        objectName: "notificationList"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        model: screenState.status === NotificationsState.List ? screenState.model : null
        delegate: NotificationRow {
            width: list.width
            onClicked: screenState.tap(notificationId)
            onRemoved: screenState.remove(notificationId)
        }
        ScrollBar.vertical: ScrollBar {}
    }

    KeepFocusInView {
        flickable: list
    }

    PullToRefresh {
        flickable: list
        action: () => screenState.reload()
    }

    Spinner {
        anchors.centerIn: parent
        visible: screenState.status === NotificationsState.Loading
        size: 28
        stroke: 3
    }

    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        visible: screenState.status === NotificationsState.Failed
        icon: "cloud_off"
        title: screenState.errorText
        action: AppButton {
            flat: true
            text: I18n.tr("retry")
            onClicked: screenState.reload()
        }
    }

    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        visible: screenState.status === NotificationsState.Empty
        icon: "notifications_off"
        title: I18n.tr("notif_none")
    }

    Shortcut {
        sequence: StandardKey.Cancel
        onActivated: NavKey.pop()
    }

    KeepFocusInView {
        flickable: list
    }
}
