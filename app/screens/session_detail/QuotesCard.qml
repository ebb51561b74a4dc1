import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Quotations in italics beside an accent bar, each with its time link.
SectionCard {
    id: root
    property var summary
    property var playback

    icon: "format_quote"
    title: I18n.tr("quotes")

    // Positioners, not layouts: a layout kept the places it gave while the
    // wrapped quotes were still growing, so the chips piled up.
    Repeater {
        model: root.summary.quotes
        delegate: Item {
            id: quote
            required property var modelData
            Layout.fillWidth: true
            implicitHeight: column.height
            Rectangle {
                width: 3
                height: parent.height
                radius: 1.5
                color: C.accent
            }
            Column {
                id: column
                x: 13
                width: parent.width - x
                spacing: 6
                PlainSelectable {
                    width: parent.width
                    text: quote.modelData.text
                    font.italic: true
                }
                TimeChip {
                    visible: quote.modelData.t !== ""
                    time: quote.modelData.t
                    playback: root.playback
                }
            }
        }
    }
}
