import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// A transcript: one row per segment (start time, then the text), built
// lazily by a list view so that thousands of segments stay cheap. Whatever
// the screen shows above the transcript goes into `lead`; with a
// `cardTitle` the rows sit in a titled card. Without rows the card holds
// `emptyText`. `position` (whole seconds, -1 for none) marks the segment
// being played; `tapAction(second)` makes the time labels jump.
ListView {
    id: root
    property string cardTitle
    property string emptyText: I18n.tr("no_transcript")
    // Without rows, the card is left out entirely.
    property bool hideWhenEmpty: false
    property int position: -1
    property var tapAction: null
    property Component lead: null
    property Item extraFooter: null
    readonly property bool cardShown: count > 0 || !hideWhenEmpty
    readonly property int activeIdx: position >= 0 && model && count >= 0 ? model.activeIdx(position) : -1
    property real sideMargin: 16
    // false: the rows alone, for a screen that draws its own card.
    property bool chrome: true

    clip: true
    boundsBehavior: Flickable.DragOverBounds
    reuseItems: true

    header: Column {
        width: root.width
        Loader {
            width: parent.width
            sourceComponent: root.lead
        }
        // The card's top: title, and the empty text when there are no rows.
        Item {
            visible: root.cardShown
            x: root.sideMargin
            width: parent.width - 2 * root.sideMargin
            height: visible ? top.implicitHeight : 0
            clip: true
            Rectangle {
                visible: root.chrome
                width: parent.width
                height: parent.height + (root.count > 0 ? 20 : 0)
                radius: 14
                color: C.surface
                border.width: 1
                border.color: C.line
            }
            ColumnLayout {
                id: top
                width: parent.width
                spacing: 10
                Label {
                    Layout.fillWidth: true
                    Layout.topMargin: 14
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.bottomMargin: root.count > 0 ? 0 : 0
                    visible: root.cardTitle !== ""
                    text: root.cardTitle
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    color: C.onSurface
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "linesEmpty"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.bottomMargin: 16
                    Layout.topMargin: root.cardTitle === "" ? 16 : 0
                    visible: root.count === 0
                    text: root.emptyText
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: C.muted
                    wrapMode: Text.Wrap
                }
                Item {
                    visible: root.count > 0
                    implicitHeight: 0
                }
            }
        }
    }

    delegate: LineRow {
        width: root.width
        sideMargin: root.sideMargin
        active: idx === root.activeIdx
        chrome: root.chrome
        tapAction: root.tapAction
    }

    footer: Column {
        width: root.width
        // The card's bottom edge.
        Item {
            visible: root.cardShown && root.count > 0
            x: root.sideMargin
            width: parent.width - 2 * root.sideMargin
            height: visible ? 12 : 0
            clip: true
            Rectangle {
                visible: root.chrome
                y: -20
                width: parent.width
                height: parent.height + 20
                radius: 14
                color: C.surface
                border.width: 1
                border.color: C.line
            }
        }
        Item {
            width: parent.width
            height: root.extraFooter ? root.extraFooter.implicitHeight : 0
            data: root.extraFooter ? [root.extraFooter] : []
        }
        Item {
            width: 1
            height: 24
        }
    }
}
