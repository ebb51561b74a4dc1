import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One of the two account-type choice cards of the registration screen.
AbstractButton {
    id: root
    property string type
    property string iconName
    property bool chosen: false

    implicitHeight: Math.max(112, body.implicitHeight + 28)
    padding: 14
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.RadioButton
    Accessible.checked: chosen
    Accessible.name: I18n.tr("acct_" + type)

    background: Rectangle {
        radius: 14
        color: root.chosen ? C.accentSoft : C.surface
        border.width: 1.5
        border.color: root.chosen ? C.accent : C.line
        FocusRing {
            control: root
        }
    }

    contentItem: ColumnLayout {
        id: body
        spacing: 4
        Icon {
            name: root.iconName
            size: 26
            color: root.chosen ? C.accent : C.muted
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: 4
            text: I18n.tr("acct_" + root.type)
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.bold: true
            color: C.onSurface
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            text: I18n.tr("acct_" + root.type + "_hint")
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: C.muted
            wrapMode: Text.Wrap
        }
        Item { Layout.fillHeight: true }
    }
}
