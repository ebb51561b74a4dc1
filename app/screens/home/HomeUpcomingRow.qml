import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One upcoming event: the date block, the name, the date and venue line
// and the days-until pill.
ItemDelegate {
    id: root
    focusPolicy: Qt.StrongFocus // Tab reaches the row
    property var event: ({})
    // A hairline above every row but the first.
    property bool divided: false
    Rectangle {
        z: 1
        x: 14
        width: root.width - 28
        height: 1
        visible: root.divided
        color: C.line
    }

    padding: 12
    hoverEnabled: true
    Accessible.name: (event.name || "") + " " + (event.pill || "")

    background: Rectangle {
        color: root.visualFocus ? C.accentSoft : C.onSurface
        opacity: root.visualFocus ? 1 : root.pressed ? 0.08 : root.hovered ? 0.04 : 0
    }

    contentItem: RowLayout {
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 48
            Layout.preferredHeight: 52
            radius: 12
            color: C.accentSoft
            ColumnLayout {
                anchors.centerIn: parent
                spacing: 0
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: root.event.day || ""
                    font.family: Theme.fontFamily
                    font.pixelSize: 20
                    font.bold: true
                    color: C.accent
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: root.event.month || ""
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: C.accent
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: root.event.name || ""
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: C.onSurface
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                visible: text !== ""
                text: root.event.sub || ""
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: C.muted
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Rectangle {
            readonly property bool warn: root.event.pillTone === "warn"
            implicitWidth: pill.implicitWidth + 20
            implicitHeight: pill.implicitHeight + 8
            radius: height / 2
            color: warn ? C.warnSoft : C.infoSoft
            Text {
                id: pill
                objectName: "eventPill"
                anchors.centerIn: parent
                text: root.event.pill || ""
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: parent.warn ? C.warn : C.info
            }
        }
    }
}
