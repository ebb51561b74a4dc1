import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Placeholder for an empty list or, with a retry button as `action`, a
// failed load. The caller places it (usually centred in the page).
ColumnLayout {
    id: root
    property string icon
    property string title
    property string text
    property Item action: null

    spacing: 8

    Icon {
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: 4
        name: root.icon
        size: 40
        color: C.accent
    }
    Label {
        Layout.fillWidth: true
        text: root.title
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 17
        font.weight: Font.DemiBold
        color: C.onSurface
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    Label {
        Layout.fillWidth: true
        visible: root.text !== ""
        text: root.text
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 14
        color: C.muted
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        lineHeight: 1.2
    }
    Item {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 8
        visible: root.action !== null
        implicitWidth: root.action ? root.action.implicitWidth : 0
        implicitHeight: root.action ? root.action.implicitHeight : 0
        data: root.action ? [root.action] : []
    }
}
