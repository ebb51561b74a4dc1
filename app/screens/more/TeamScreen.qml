import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The organisation's members for its owner: sorted, paged, approved,
// removed and added.
Page {
    id: root
    objectName: "TeamScreen"
    readonly property alias screenState: team

    background: Rectangle { color: C.scheme.pageBackground }

    TeamScreenState {
        id: team
        context: root
    }
    Component.onCompleted: team.reload()

    header: Item {
        implicitHeight: 60
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 16
            spacing: 4
            IconButton {
                objectName: "backButton"
                contentItem: Icon { name: "arrow_back"; size: 24; color: C.onSurface }
                ToolTip.visible: hovered
                ToolTip.text: I18n.tr("back")
                Accessible.name: I18n.tr("back")
                onClicked: NavKey.pop()
            }
            Label {
                objectName: "title"
                Layout.fillWidth: true
                text: team.title
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.bold: true
                color: C.onSurface
                elide: Text.ElideRight
            }
        }
    }

    TeamControls {
        id: controls
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        screenState: team
    }

    ListView {
        id: list
        objectName: "memberList"
        anchors.top: controls.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        clip: true
        spacing: 8
        model: team.model
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}
        footer: Item { width: 1; height: 88 }
        delegate: TeamMemberCard {
            width: ListView.view.width
            onApprove: team.approve(index)
            onRemove: team.remove(index)
        }
    }

    PullToRefresh {
        flickable: list
        action: () => team.refresh()
    }

    AppButton {
        objectName: "addUserButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        iconName: "person_add"
        text: I18n.tr("add_user")
        onClicked: team.add()
    }

    KeepFocusInView {
        flickable: list
    }
}
