import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The bordered box of address suggestions under an entry field; a tap on a
// row picks it. `current` is the row the keyboard stands on (-1: none).
Rectangle {
    id: root
    property var rows: []
    property int current: -1
    signal picked(int index)

    visible: rows.length > 0
    implicitHeight: column.implicitHeight + 2
    radius: 12
    color: C.surface
    border.width: 1
    border.color: C.line

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 1
        spacing: 0
        Repeater {
            model: root.rows
            delegate: ItemDelegate {
                id: row
                required property var modelData
                required property int index
                objectName: "suggestion" + index
                Layout.fillWidth: true
                padding: 10
                leftPadding: 12
                rightPadding: 12
                readonly property bool current: index === root.current
                background: Rectangle {
                    color: row.down || row.hovered || row.current ? C.sunk : "transparent"
                    radius: 11
                    border.width: row.current ? 2 : 0
                    border.color: C.scheme.primary
                }
                contentItem: RowLayout {
                    spacing: 10
                    Rectangle {
                        implicitWidth: 32
                        implicitHeight: 32
                        radius: 16
                        color: C.accentSoft
                        Label {
                            anchors.centerIn: parent
                            text: row.modelData.initial
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.bold: true
                            color: C.accent
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Label {
                            Layout.fillWidth: true
                            text: row.modelData.label
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            color: C.onSurface
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            visible: row.modelData.detail !== ""
                            text: row.modelData.detail
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            color: C.muted
                            elide: Text.ElideRight
                        }
                    }
                    Label {
                        text: row.modelData.sourceText
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        color: C.muted
                    }
                }
                onClicked: root.picked(index)
            }
        }
    }
}
