import QtQuick
import QtQuick.Controls.Material
import Quillory

// The files tab's search field with its search icon.
TextField {
    id: root
    placeholderText: I18n.tr("files_search")
    placeholderTextColor: C.muted
    color: C.onSurface
    selectionColor: C.accentSoft
    selectedTextColor: C.onSurface
    font.family: Theme.fontFamily
    font.pixelSize: 15
    inputMethodHints: Qt.ImhNoPredictiveText
    EnterKey.type: Qt.EnterKeySearch
    leftPadding: 40
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10
    background: Rectangle {
        implicitHeight: 44
        radius: 22
        color: C.surface
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? C.accent : C.line
        Icon {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: 20
            color: C.muted
        }
    }
}
