import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The kind picker: the seven kinds in order, the current one checked.
// Closes with the tapped kind.
EventSheet {
    id: root
    property string current: "EVENT"

    title: I18n.tr("event_type")
    maxFraction: 0.8

    Repeater {
        model: EventRules.kinds
        delegate: ItemDelegate {
            id: row
            required property string modelData
            focusPolicy: Qt.StrongFocus // Tab reaches the row
            readonly property bool chosen: modelData === root.current
            Layout.fillWidth: true
            Layout.leftMargin: -12
            Layout.rightMargin: -12
            implicitHeight: 56
            leftPadding: 12
            rightPadding: 12
            background: Rectangle {
                radius: 12
                color: row.chosen ? C.accentSoft : row.pressed ? C.sunk : row.hovered ? Qt.rgba(C.sunk.r, C.sunk.g, C.sunk.b, 0.6) : "transparent"
                FocusRing {
                    anchors.margins: 0
                    radius: 12
                    control: row
                }
            }
            contentItem: RowLayout {
                spacing: 14
                Rectangle {
                    implicitWidth: 36
                    implicitHeight: 36
                    radius: 10
                    color: row.chosen ? C.surface : C.sunk
                    EventIcon {
                        anchors.centerIn: parent
                        icon: EventRules.kindIcon(row.modelData)
                        size: 20
                        color: C.accent
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 1
                    Text {
                        Layout.fillWidth: true
                        text: I18n.tr("kind_" + row.modelData)
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: row.chosen ? Font.DemiBold : Font.Normal
                        color: C.onSurface
                        elide: Text.ElideRight
                    }
                    Text {
                        Layout.fillWidth: true
                        text: I18n.tr("kind_" + row.modelData + "_hint")
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: C.muted
                        elide: Text.ElideRight
                    }
                }
                Icon {
                    visible: row.chosen
                    name: "check"
                    size: 22
                    color: C.accent
                }
            }
            onClicked: root.done(modelData)
        }
    }
}
