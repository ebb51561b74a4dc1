import QtQuick
import Quillory

// The transcript tab of a finished session: the lines of its transcript in
// a card, the line being played marked and kept in view, the time labels
// jumping there.
Lines {
    id: root
    property var pageState

    readonly property var playback: pageState.finished.playback

    objectName: "transcriptTab"
    model: pageState.segments
    // Marks and jumps only while the recording has a player.
    position: playback.exists ? playback.second : -1
    tapAction: playback.exists ? (second => root.playback.jump(second)) : null

    TranscriptFollow {
        list: root
        playback: root.playback
        row: root.position >= 0 && root.count >= 0 ? root.model.activeRow(root.position) : -1
    }
    lead: Component {
        Item {
            implicitHeight: 16
        }
    }
}
