import QtQuick
import Quillory

// The transcript tab of a finished session: the lines of its transcript in
// a card (position and jumps join with the recording's player).
Lines {
    id: root
    property var pageState

    objectName: "transcriptTab"
    model: pageState.segments
    lead: Component {
        Item {
            implicitHeight: 16
        }
    }
}
