import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One member: avatar, name, e-mail, then an approve button for a pending
// member or the role pill, and a remove button for everyone but oneself.
Card {
    id: root
    required property int index
    required property string name
    required property string email
    required property string role
    required property bool pending
    required property string initial
    required property bool removable
    signal approve()
    signal remove()

    padding: 12
    contentItem: RowLayout {
        spacing: 12
        Rectangle {
            implicitWidth: 40
            implicitHeight: 40
            radius: 20
            color: C.accentSoft
            Label {
                anchors.centerIn: parent
                text: root.initial
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.bold: true
                color: C.onSurface
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: root.name
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: C.onSurface
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: root.email
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: C.muted
                elide: Text.ElideRight
            }
        }
        AppButton {
            objectName: "approveButton"
            visible: root.pending
            text: I18n.tr("approve")
            onClicked: root.approve()
        }
        Rectangle {
            objectName: "rolePill"
            visible: !root.pending
            implicitWidth: pill.implicitWidth + 20
            implicitHeight: 26
            radius: 13
            color: root.role === "OWNER" ? C.accentSoft : C.sunk
            Label {
                id: pill
                anchors.centerIn: parent
                text: I18n.tr("role_" + root.role)
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: root.role === "OWNER" ? C.accent : C.onSurface
            }
        }
        IconButton {
            objectName: "removeButton"
            visible: root.removable
            contentItem: Icon { name: "person_remove"; size: 22; color: C.live }
            ToolTip.visible: hovered
            ToolTip.text: I18n.tr("remove")
            Accessible.name: I18n.tr("remove")
            onClicked: root.remove()
        }
    }
}
