import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory

// Quotations in italics beside an accent bar, each with its time link.
SectionCard {
    id: root
    property var summary
    property var playback

    icon: "format_quote"
    title: I18n.tr("quotes")

    Repeater {
        model: root.summary.quotes
        delegate: RowLayout {
            id: quote
            required property var modelData
            Layout.fillWidth: true
            spacing: 10
            Rectangle {
                Layout.fillHeight: true
                implicitWidth: 3
                radius: 1.5
                color: C.accent
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                PlainSelectable {
                    Layout.fillWidth: true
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
