import QtQuick
import QtQuick.Controls.Material
import Quillory

// The transcript so far, in a card filling the rest of the screen; after the
// last line, while recording runs, one muted "listening" row.
Card {
    id: root
    property var screenState
    readonly property bool listening: screenState.recorder !== null && !screenState.recorder.paused

    padding: 0

    contentItem: Item {
        Label {
            objectName: "firstChunkHint"
            anchors.centerIn: parent
            width: parent.width - 32
            visible: lines.count === 0
            text: I18n.tr("first_chunk_hint")
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: C.muted
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Lines {
            id: lines
            objectName: "recordingLines"
            anchors.fill: parent
            visible: count > 0
            model: root.screenState.segments
            sideMargin: 0
            chrome: false
            hideWhenEmpty: true
            extraFooter: Label {
                objectName: "listeningRow"
                visible: root.listening
                leftPadding: 16 + 52
                topPadding: 4
                text: I18n.tr("listening")
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.italic: true
                color: C.muted
            }
            NumberAnimation {
                id: scroller
                target: lines
                property: "contentY"
                duration: 300
                easing.type: Easing.OutCubic
            }
        }
    }

    Connections {
        target: root.screenState
        // After the next frame, so the new rows have their heights.
        function onScrollToEnd() {
            Qt.callLater(() => {
                const end = Math.max(lines.originY, lines.contentHeight + lines.originY - lines.height)
                scroller.stop()
                scroller.from = lines.contentY
                scroller.to = end
                scroller.start()
            })
        }
    }
}
