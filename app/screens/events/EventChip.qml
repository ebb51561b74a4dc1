import QtQuick
import QtQuick.Layouts
import Quillory

// A pill with a small icon and a short text. `tone`: "plain", "accent" or
// "warn"; `fg`/`bg` override the tone's colours.
Rectangle {
    id: root
    property string icon
    property string text
    property string tone: "plain"
    property color fg: tone === "accent" ? C.accent : tone === "warn" ? C.warn : C.muted
    property color bg: tone === "accent" ? C.accentSoft : tone === "warn" ? C.warnSoft : C.sunk

    implicitWidth: row.implicitWidth + 18
    implicitHeight: 24
    radius: 20
    color: bg

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 4
        EventIcon {
            visible: root.icon !== ""
            icon: root.icon
            size: 13
            color: root.fg
        }
        Text {
            text: root.text
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: root.fg
            elide: Text.ElideRight
            Layout.maximumWidth: 240
        }
    }
}
