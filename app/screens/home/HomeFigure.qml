import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One figure tile of the dashboard: an icon on a tinted square, the value
// (scaled down to fit) and a label of at most two lines, in its tone.
ItemDelegate {
    id: root
    property string iconName
    property string value
    property string label
    // green, blue, purple, amber or red.
    property string tone: "green"
    property bool tappable: false

    readonly property color fg: tone === "blue" ? C.info
        : tone === "purple" ? (C.dark ? "#B69AF0" : "#6A3FC2")
        : tone === "amber" ? C.warn
        : tone === "red" ? C.live
        : C.accent
    readonly property color bg: tone === "blue" ? C.infoSoft
        : tone === "purple" ? (C.dark ? "#2A2142" : "#ECE5FA")
        : tone === "amber" ? C.warnSoft
        : tone === "red" ? C.liveSoft
        : C.accentSoft

    enabled: true
    focusPolicy: tappable ? Qt.StrongFocus : Qt.NoFocus
    hoverEnabled: tappable
    padding: 12
    Accessible.name: value + " " + label

    background: Rectangle {
        radius: 14
        color: C.surface
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? C.accent : C.line
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: C.onSurface
            opacity: !root.tappable ? 0 : root.pressed ? 0.08 : root.hovered ? 0.04 : 0
        }
    }

    contentItem: ColumnLayout {
        spacing: 4
        Rectangle {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            radius: 9
            color: root.bg
            Icon { anchors.centerIn: parent; name: root.iconName; size: 18; color: root.fg }
        }
        Text {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 16
            text: root.value
            font.family: Theme.fontFamily
            font.pixelSize: 24
            font.bold: true
            fontSizeMode: Text.Fit
            minimumPixelSize: 12
            verticalAlignment: Text.AlignVCenter
            color: C.onSurface
        }
        Text {
            Layout.fillWidth: true
            text: root.label
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: root.tone === "red" ? root.fg : C.muted
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
