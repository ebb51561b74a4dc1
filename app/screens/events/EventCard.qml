import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One event of the list: the date tile, the tag, name, date line and chips.
ItemDelegate {
    id: root
    required property var event
    required property string name
    required property string tag
    required property string dateLine
    required property int day
    required property string weekday
    required property var chips

    padding: 12
    horizontalPadding: 12
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 14
        color: C.surface
        // The focus ring while the keyboard moves through the list.
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? C.scheme.primary : C.line
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: C.onSurface
            opacity: root.pressed ? 0.08 : root.hovered ? 0.04 : 0
        }
    }

    contentItem: RowLayout {
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 56
            Layout.preferredHeight: 60
            Layout.alignment: Qt.AlignTop
            radius: 12
            color: C.accentSoft
            ColumnLayout {
                anchors.centerIn: parent
                spacing: 0
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: root.day
                    font.family: Theme.fontFamily
                    font.pixelSize: 22
                    font.bold: true
                    color: C.accent
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: root.weekday
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: C.accent
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            EventChip {
                visible: root.tag !== ""
                icon: "sell_outlined"
                text: root.tag
            }
            Text {
                Layout.fillWidth: true
                text: root.name
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.bold: true
                color: C.onSurface
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                text: root.dateLine
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: C.muted
                elide: Text.ElideRight
            }
            Flow {
                Layout.fillWidth: true
                Layout.topMargin: 4
                spacing: 6
                Repeater {
                    model: root.chips
                    delegate: Loader {
                        required property var modelData
                        sourceComponent: modelData.style === "kind" ? kindChip : infoChip
                        Component {
                            id: kindChip
                            KindChip { kind: modelData.kind }
                        }
                        Component {
                            id: infoChip
                            EventChip {
                                icon: modelData.icon
                                text: modelData.text
                                tone: modelData.style
                            }
                        }
                    }
                }
            }
        }

        Icon {
            Layout.alignment: Qt.AlignVCenter
            name: "chevron_right"
            size: 22
            color: C.muted
        }
    }
}
