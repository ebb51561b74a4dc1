import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The recording's parts: time link and bold title, then the bullets.
SectionCard {
    id: root
    property var summary
    property var playback

    icon: "segment"
    title: I18n.tr("sections")

    // Positioners, not layouts: a layout kept the places it gave while the
    // wrapped texts were still growing, so chips sat on the bullets.
    Repeater {
        model: root.summary.sections
        delegate: Column {
            id: section
            required property var modelData
            Layout.fillWidth: true
            spacing: 6
            Item {
                width: section.width
                height: Math.max(chip.visible ? chip.height : 0, heading.implicitHeight + heading.y)
                FontMetrics {
                    id: headingLine
                    font: heading.font
                }
                TimeChip {
                    id: chip
                    visible: section.modelData.t !== ""
                    // Level with the heading's first line.
                    y: Math.max(0, (headingLine.height - height) / 2)
                    time: section.modelData.t
                    playback: root.playback
                }
                PlainSelectable {
                    id: heading
                    x: chip.visible ? chip.width + 8 : 0
                    y: chip.visible ? Math.max(0, (chip.height - headingLine.height) / 2) : 0
                    width: parent.width - x
                    text: section.modelData.title
                    font.weight: Font.Bold
                }
            }
            Bullets {
                width: section.width
                items: section.modelData.bullets
            }
        }
    }
}
