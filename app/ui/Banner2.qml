import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// An inline warning (`warn` true) or error banner: icon, text, optional action.
// Bound through `shown` (rather than `visible`), it opens and closes its room
// with a short animation, so the content below glides instead of jumping.
Pane {
    id: root
    property string text
    property string icon: "error_outline"
    property bool warn: false
    property Item action: null
    property bool shown: true
    // 0 closed .. 1 open: the share of its height the banner takes.
    property real reveal: shown ? 1 : 0
    readonly property real fullHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                                implicitContentHeight + topPadding + bottomPadding)
    readonly property color foreground: warn ? C.warn : C.live

    visible: shown || reveal > 0
    implicitHeight: fullHeight * reveal
    // In a column the spacing after it opens with it too.
    Layout.bottomMargin: parent && parent.spacing !== undefined ? -parent.spacing * (1 - reveal) : 0
    opacity: reveal
    clip: reveal < 1
    Behavior on reveal { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }

    padding: 12
    leftPadding: 14
    rightPadding: root.action ? 6 : 14
    background: Rectangle {
        radius: 12
        color: root.warn ? C.warnSoft : C.liveSoft
    }

    contentItem: RowLayout {
        spacing: 10
        Icon {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 1
            name: root.icon
            size: 18
            color: root.foreground
        }
        Label {
            Layout.fillWidth: true
            text: root.text
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            // On the light soft backgrounds the role colour itself reads
            // below 4.5:1; the text takes a deeper shade of it.
            color: C.dark ? root.foreground : Qt.darker(root.foreground, 1.2)
            wrapMode: Text.Wrap
        }
        Item {
            visible: root.action !== null
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: root.action ? root.action.implicitWidth : 0
            implicitHeight: root.action ? root.action.implicitHeight : 0
            data: root.action ? [root.action] : []
        }
    }
}
