import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory

// The recording's parts: time link and bold title, then the bullets.
SectionCard {
    id: root
    property var summary
    property var playback

    icon: "segment"
    title: I18n.tr("sections")

    Repeater {
        model: root.summary.sections
        delegate: ColumnLayout {
            id: section
            required property var modelData
            Layout.fillWidth: true
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                TimeChip {
                    visible: section.modelData.t !== ""
                    time: section.modelData.t
                    playback: root.playback
                }
                PlainSelectable {
                    Layout.fillWidth: true
                    text: section.modelData.title
                    font.weight: Font.Bold
                }
            }
            Bullets {
                Layout.fillWidth: true
                items: section.modelData.bullets
            }
        }
    }
}
