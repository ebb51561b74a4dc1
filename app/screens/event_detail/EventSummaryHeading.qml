import QtQuick
import QtQuick.Layouts
import Quillory

// A bold heading inside the summary card.
Text {
    Layout.fillWidth: true
    Layout.topMargin: 6
    font.family: Theme.fontFamily
    font.pixelSize: 14
    font.bold: true
    color: C.onSurface
}
