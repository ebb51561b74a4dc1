import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The top of the events list: the spinner, the failed-load and no-events
// placeholders, or the count line, the filter field, the segment switch and
// the placeholder of an empty segment.
Item {
    id: root
    required property EventsScreenState screenState
    readonly property int status: screenState.status
    signal retry()

    implicitHeight: column.implicitHeight
    // True while the filter field is where the user types: the list focuses
    // a row when it rebuilds, and the field takes the focus back.
    property bool typing: false
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            const item = root.Window.window ? root.Window.window.activeFocusItem : null
            if (root.typing && item && item.isEventsRow === true)
                filterField.forceActiveFocus()
        }
    }

    Spinner {
        anchors.centerIn: parent
        visible: root.status === EventsScreenState.Loading
        size: 32
        stroke: 3
    }

    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 360)
        visible: root.status === EventsScreenState.Error
        icon: "cloud_off"
        title: I18n.tr("err_load")
        text: root.screenState.error
        action: AppButton {
            outlined: true
            text: I18n.tr("retry")
            onClicked: root.retry()
        }
    }

    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 360)
        visible: root.status === EventsScreenState.Empty
        icon: "event_note"
        title: I18n.tr("no_events")
        text: I18n.tr("no_events_text")
    }

    ColumnLayout {
        id: column
        width: parent.width
        visible: root.status === EventsScreenState.List
        spacing: 12

        Text {
            Layout.topMargin: 2
            text: I18n.tr("events_n", {n: root.screenState.totalCount})
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: C.muted
        }

        AppTextField {
            id: filterField
            Layout.fillWidth: true
            implicitHeight: 46
            iconName: "search"
            placeholderText: I18n.tr("filter_events_ph")
            rightPadding: text !== "" ? 44 : 14
            text: root.screenState.filter
            onTextEdited: root.screenState.filter = text
            onActiveFocusChanged: if (activeFocus) root.typing = true
            onAccepted: root.typing = false
            IconButton {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: filterField.text !== ""
                contentItem: Icon { name: "close"; size: 20; color: C.muted }
                ToolTip.visible: hovered
                ToolTip.text: I18n.tr("clear")
                onClicked: root.screenState.filter = ""
            }
        }

        SegSwitch {
            Layout.fillWidth: true
            value: root.screenState.segment
            options: [
                {value: "upcoming", label: I18n.tr("ev_upcoming") + " " + root.screenState.upcomingCount,
                 icon: "event_available"},
                {value: "history", label: I18n.tr("ev_history") + " " + root.screenState.historyCount,
                 icon: "history"}
            ]
            onChanged: value => root.screenState.segment = value
        }

        EmptyState {
            Layout.fillWidth: true
            Layout.topMargin: 36
            Layout.bottomMargin: 24
            visible: root.screenState.emptyKey !== ""
            icon: root.screenState.emptyKey === "search_none" ? "search_off"
                  : root.screenState.emptyKey === "history_none" ? "history" : "event_available"
            title: root.screenState.emptyKey !== "" ? I18n.tr(root.screenState.emptyKey) : ""
        }
    }
}
