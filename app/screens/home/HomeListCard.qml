import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// A card holding rows separated by dividers, or a muted hint when empty.
Rectangle {
    id: root
    property string hint
    property int count: 0
    default property alias rows: column.data

    Layout.fillWidth: true
    implicitHeight: count > 0 ? column.implicitHeight : hintText.implicitHeight + 32
    radius: 14
    color: C.surface
    border.width: 1
    border.color: C.line
    clip: true

    Text {
        id: hintText
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        visible: root.count === 0
        text: root.hint
        font.family: Theme.fontFamily
        font.pixelSize: 14
        color: C.muted
        wrapMode: Text.Wrap
    }
    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0
    }
}
