import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One row per item: an accent dot level with the first line, then the text.
ColumnLayout {
    id: root
    property var items: []
    spacing: 4

    Repeater {
        model: root.items ? root.items : []
        delegate: RowLayout {
            id: row
            required property var modelData
            Layout.fillWidth: true
            spacing: 10
            Rectangle {
                Layout.alignment: Qt.AlignTop
                // Proportional line height adds its space below the glyphs.
                Layout.topMargin: (fm.height - height) / 2 + 1
                width: 5
                height: 5
                radius: 2.5
                color: C.accent
            }
            Label {
                id: label
                Layout.fillWidth: true
                text: String(row.modelData)
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                lineHeight: 1.5
                color: C.onSurface
                wrapMode: Text.Wrap
                FontMetrics {
                    id: fm
                    font: label.font
                }
            }
        }
    }
}
