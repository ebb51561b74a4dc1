import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One session of the sessions tab; a tap opens the session page.
Card {
    id: root
    required property int index
    required property string title
    required property string status
    required property bool live
    required property string line
    required property bool job
    required property real progress
    signal opened()

    padding: 12
    // Tab reaches the tile; Enter or Space opens it as a click does.
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: root.opened()
    Keys.onEnterPressed: root.opened()
    Keys.onSpacePressed: root.opened()
    contentWidth: content.implicitWidth
    contentHeight: content.implicitHeight

    // Over the whole tile, under its content. A control, not a tap handler:
    // those also see a press on a sheet that lies over the tile. First in
    // the content: the card takes every press before a negative z.
    AbstractButton {
        objectName: "tilePress"
        anchors.fill: parent
        anchors.margins: -root.padding
        focusPolicy: Qt.NoFocus
        onClicked: root.opened()
    }

    RowLayout {
        id: content
        width: parent.width
        spacing: 12
        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 40
            implicitHeight: 40
            radius: 10
            color: root.live ? C.liveSoft : C.infoSoft
            Icon {
                anchors.centerIn: parent
                name: root.live ? "mic" : "audio_file"
                size: 22
                color: root.live ? C.live : C.info
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: C.onSurface
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                text: root.line
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: C.muted
                elide: Text.ElideRight
            }
            RowLayout {
                spacing: 8
                StatusBadge { status: root.status }
                Text {
                    visible: root.job
                    text: visible ? UiRules.jobLabel(root.status, root.progress) : ""
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: C.muted
                }
            }
            JobProgress {
                Layout.fillWidth: true
                visible: root.job
                status: root.status
                progress: root.progress
                barHeight: 4
                showLabel: false
            }
        }
        Icon {
            name: "chevron_right"
            size: 22
            color: C.muted
        }
    }
}
