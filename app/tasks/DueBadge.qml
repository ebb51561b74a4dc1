import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// A due date as a small pill coloured by its state; nothing without a date.
Rectangle {
    id: root
    property var dueAt: null
    property bool closed: false
    // Reworded when the day changes.
    readonly property var look: DueRules.badge(dueAt, closed, I18n.lang, DueRules.day)
    readonly property color foreground: look.tone === "live" ? C.live : look.tone === "warn" ? C.warn
                                      : look.tone === "info" ? C.info : C.muted
    readonly property alias text: label.text

    visible: look.shown
    implicitWidth: look.shown ? row.implicitWidth + 14 : 0
    implicitHeight: look.shown ? row.implicitHeight + 4 : 0
    radius: 20
    color: look.tone === "live" ? C.liveSoft : look.tone === "warn" ? C.warnSoft
         : look.tone === "info" ? C.infoSoft : C.sunk

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 3
        Icon {
            name: "calendar_today"
            size: 12
            color: root.foreground
        }
        Label {
            id: label
            text: root.look.text
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: root.foreground
        }
    }
}
