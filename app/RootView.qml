import QtQuick
import QtQuick.Controls
import Quillory

Page {
    id: root
    Label {
        anchors.centerIn: parent
        text: I18n.tr("app_title")
        font.pixelSize: 24
    }
}
