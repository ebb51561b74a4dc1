import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The date picker: one month at a time between `firstDay` and `lastDay`
// (1 January 2015 to 1 January 2040 unless given), in the interface
// language. Closes with {year, month (1-12), day} on OK; Cancel or a tap
// outside gives null.
Popup {
    id: root
    property string startDay: ""
    property string firstDay: "2015-01-01"
    property string lastDay: "2040-01-01"
    // The line above the chosen day; the event form's title unless given.
    property string helpText: ""
    property var result: null
    signal finished(var result)

    readonly property var start: EventRules.splitDay(startDay)
    property int selYear: start.year
    property int selMonth: start.month
    property int selDay: start.day
    property int shownYear: start.year
    property int shownMonth: start.month // 1-12
    readonly property var today: EventRules.splitDay(EventRules.today())
    readonly property int shownIndex: shownYear * 12 + shownMonth - 1
    readonly property var first: EventRules.splitDay(firstDay)
    readonly property var last: EventRules.splitDay(lastDay)
    readonly property int firstKey: first.year * 10000 + first.month * 100 + first.day
    readonly property int lastKey: last.year * 10000 + last.month * 100 + last.day
    readonly property int firstIndex: first.year * 12 + first.month - 1
    readonly property int lastIndex: last.year * 12 + last.month - 1

    // Set by the opener: the window root and the theme in effect there.
    property bool dark: false
    readonly property string themeName: dark ? "dark" : "light"
    Material.theme: dark ? Material.Dark : Material.Light
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 32 : 360, 360)
    padding: 0
    Overlay.modal: ModalScrim { popup: root; color: Qt.rgba(0, 0, 0, 0.32) }

    background: Rectangle {
        C.theme: root.themeName
        color: C.surface
        radius: 24
        PopupGuard {}
    }

    // Moves the chosen day by `days` (arrow keys), within the allowed range;
    // the month shown follows it.
    function moveBy(days) {
        const d = new Date(selYear, selMonth - 1, selDay + days)
        const key = d.getFullYear() * 10000 + (d.getMonth() + 1) * 100 + d.getDate()
        if (key < firstKey || key > lastKey)
            return
        selYear = d.getFullYear()
        selMonth = d.getMonth() + 1
        selDay = d.getDate()
        shownYear = selYear
        shownMonth = selMonth
    }
    function pick() {
        result = {year: selYear, month: selMonth, day: selDay}
        close()
    }

    function step(delta) {
        const index = Math.max(firstIndex, Math.min(lastIndex, shownIndex + delta))
        shownYear = Math.floor(index / 12)
        shownMonth = index % 12 + 1
    }

    contentItem: ColumnLayout {
        C.theme: root.themeName
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            Layout.bottomMargin: 12
            spacing: 4
            Text {
                text: root.helpText !== "" ? root.helpText : I18n.tr("ev_date_title")
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: C.muted
            }
            Text {
                text: EventRules.fmtDay(root.selYear, root.selMonth, root.selDay, I18n.lang)
                font.family: Theme.fontFamily
                font.pixelSize: 26
                font.weight: Font.DemiBold
                color: C.onSurface
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: C.line }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 8
            Layout.topMargin: 6
            Text {
                Layout.fillWidth: true
                text: EventRules.monthTitle(root.shownYear, root.shownMonth, I18n.lang)
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: C.onSurface
            }
            IconButton {
                enabled: root.shownIndex > root.firstIndex
                contentItem: Icon { name: "chevron_left"; size: 24; color: parent.enabled ? C.onSurface : C.line }
                ToolTip.visible: hovered
                ToolTip.text: I18n.tr("ev_prev_month")
                onClicked: root.step(-1)
            }
            IconButton {
                enabled: root.shownIndex < root.lastIndex
                contentItem: Icon { name: "chevron_right"; size: 24; color: parent.enabled ? C.onSurface : C.line }
                ToolTip.visible: hovered
                ToolTip.text: I18n.tr("ev_next_month")
                onClicked: root.step(1)
            }
        }

        DayOfWeekRow {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            locale: grid.locale
            delegate: Text {
                required property string shortName
                text: shortName
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: C.muted
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }

        MonthGrid {
            id: grid
            objectName: "dayGrid"
            // The days take the keys: arrows move the chosen day, Enter picks it.
            focus: true
            activeFocusOnTab: true
            Keys.onPressed: event => {
                const moves = {[Qt.Key_Left]: -1, [Qt.Key_Right]: 1, [Qt.Key_Up]: -7, [Qt.Key_Down]: 7}
                if (event.modifiers === Qt.NoModifier && moves[event.key] !== undefined) {
                    root.moveBy(moves[event.key])
                    event.accepted = true
                } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    root.pick()
                    event.accepted = true
                }
            }
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            implicitHeight: 6 * 44
            year: root.shownYear
            month: root.shownMonth - 1
            locale: Qt.locale(I18n.lang === "en" ? "en_US" : I18n.lang)
            delegate: Item {
                id: cell
                required property int day
                required property int month
                required property int year
                readonly property bool inMonth: month === grid.month
                readonly property int key: year * 10000 + (month + 1) * 100 + day
                readonly property bool allowed: inMonth && key >= root.firstKey && key <= root.lastKey
                readonly property bool chosen: year === root.selYear && month + 1 === root.selMonth && day === root.selDay
                readonly property bool isToday: year === root.today.year && month + 1 === root.today.month
                                                && day === root.today.day
                implicitHeight: 44
                Rectangle {
                    anchors.centerIn: parent
                    width: 38
                    height: 38
                    radius: 19
                    visible: cell.inMonth
                    color: cell.chosen ? C.accent : dayTap.hovered && cell.allowed ? C.sunk : "transparent"
                    border.width: cell.isToday && !cell.chosen ? 1 : 0
                    border.color: C.accent
                }
                // Where the keys are: a ring around the chosen day.
                Rectangle {
                    anchors.centerIn: parent
                    width: 44
                    height: 44
                    radius: 22
                    visible: cell.chosen && grid.activeFocus
                    color: "transparent"
                    border.width: 2
                    border.color: C.scheme.primary
                }
                Text {
                    anchors.centerIn: parent
                    visible: cell.inMonth
                    text: cell.day
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: cell.chosen || cell.isToday ? Font.DemiBold : Font.Normal
                    color: cell.chosen ? C.scheme.onPrimary : !cell.allowed ? C.line
                         : cell.isToday ? C.accent : C.onSurface
                }
                MouseArea {
                    id: dayTap
                    anchors.fill: parent
                    enabled: cell.allowed
                    hoverEnabled: true
                    readonly property bool hovered: containsMouse
                    onClicked: {
                        root.selYear = cell.year
                        root.selMonth = cell.month + 1
                        root.selDay = cell.day
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            Layout.topMargin: 4
            Item { Layout.fillWidth: true }
            AppButton {
                flat: true
                text: I18n.tr("ev_date_cancel")
                onClicked: root.close()
            }
            AppButton {
                flat: true
                text: I18n.tr("ev_date_ok")
                Layout.minimumWidth: 64
                onClicked: root.pick()
            }
        }
    }

    onClosed: {
        finished(result)
        destroy()
    }
}
