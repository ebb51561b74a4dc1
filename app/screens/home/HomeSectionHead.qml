import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// A section heading of the dashboard, with an optional "see all" link.
RowLayout {
    id: root
    property string title
    property bool seeAll: false
    signal seeAllClicked()

    Layout.fillWidth: true
    Layout.topMargin: 18
    Layout.bottomMargin: 6
    Text {
        Layout.fillWidth: true
        text: root.title
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.bold: true
        color: C.onSurface
        elide: Text.ElideRight
    }
    AppButton {
        visible: root.seeAll
        flat: true
        text: I18n.tr("see_all")
        implicitHeight: 40
        onClicked: root.seeAllClicked()
    }
}
