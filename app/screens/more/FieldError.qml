import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// An error text under a field, in the live colour; hidden while empty.
Label {
    objectName: "fieldError"
    Layout.fillWidth: true
    visible: text !== ""
    font.family: Theme.fontFamily
    font.pixelSize: 13
    color: C.live
    wrapMode: Text.Wrap
}
