import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One person with access: the name (or address), the address with
// "invited" until they joined, and the remove button.
RowLayout {
    id: root
    required property var modelData
    signal removeAsked()

    spacing: 12
    Rectangle {
        implicitWidth: 36
        implicitHeight: 36
        radius: 18
        color: C.accentSoft
        Icon { anchors.centerIn: parent; name: "visibility"; outlined: true; size: 18; color: C.accent }
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: 6
        Layout.bottomMargin: 6
        spacing: 0
        Label {
            Layout.fillWidth: true
            text: root.modelData.title
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: C.onSurface
            elide: Text.ElideRight
        }
        Label {
            Layout.fillWidth: true
            text: root.modelData.subtitle
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: C.muted
            elide: Text.ElideRight
        }
    }
    IconButton {
        objectName: "removeMember"
        ToolTip.text: I18n.tr("remove")
        ToolTip.visible: hovered
        contentItem: Icon { name: "person_remove"; outlined: true; size: 22; color: C.live }
        onClicked: root.removeAsked()
    }
}
