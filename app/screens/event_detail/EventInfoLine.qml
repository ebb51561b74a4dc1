import QtQuick
import QtQuick.Layouts
import Quillory

// The event's date, venue and tag in one muted line.
Text {
    property var screenState
    Layout.fillWidth: true
    visible: text !== ""
    text: screenState.infoLine
    textFormat: Text.PlainText
    font.family: Theme.fontFamily
    font.pixelSize: 13
    color: C.muted
    wrapMode: Text.Wrap
}
