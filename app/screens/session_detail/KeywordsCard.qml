import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The keywords as small rounded pills, wrapped over lines.
SectionCard {
    id: root
    property var summary

    icon: "sell"
    title: I18n.tr("keywords")

    Flow {
        Layout.fillWidth: true
        spacing: 6
        Repeater {
            model: root.summary.keywords
            delegate: Rectangle {
                required property string modelData
                implicitWidth: Math.min(word.implicitWidth + 20, root.width - 32)
                implicitHeight: word.implicitHeight + 8
                radius: height / 2
                color: C.accentSoft
                Label {
                    id: word
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 20)
                    text: parent.modelData
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: C.onSurface
                }
            }
        }
    }
}
