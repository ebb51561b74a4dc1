import QtQuick
import QtQuick.Controls.Material
import Quillory

// A time link into the recording: the time text in tabular figures, accent
// on the soft accent. Only while the recording's player exists does a tap
// jump there; otherwise the chip shows without any press effect.
Rectangle {
    id: root
    property string time
    property var playback: null
    readonly property bool active: playback !== null && playback.exists

    implicitWidth: figures.implicitWidth + 16
    implicitHeight: 24
    radius: 12
    color: tap.pressed ? Qt.darker(C.accentSoft, 1.08) : C.accentSoft
    Accessible.role: active ? Accessible.Button : Accessible.StaticText
    Accessible.name: time

    FigureText {
        id: figures
        anchors.centerIn: parent
        text: root.time
        pixelSize: 12.5
        bold: true
        color: C.accent
    }
    TapHandler {
        id: tap
        enabled: root.active
        onTapped: root.playback.jumpToTime(root.time)
    }
    HoverHandler {
        enabled: root.active
        cursorShape: Qt.PointingHandCursor
    }
}
