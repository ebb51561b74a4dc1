import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The task list: status segments with counts, one page of task cards and
// the pager. The owner changes `eventId`, `who` or `reloadCount` to reload.
ColumnLayout {
    id: root
    property string eventId: ""
    property string who: "all"
    property int reloadCount: 0
    property bool showEvent: false
    property bool readOnly: false
    // Shown beside or under the status segments.
    property Item trailing: null
    // The page's scroller the list sits in: cards are made only for the part
    // in view.
    property Flickable flickable: null
    readonly property alias state: list
    signal countsLoaded(var counts)
    signal changed()

    spacing: 0

    TaskViewsState {
        id: list
        context: root
        showEvent: root.showEvent
        readOnly: root.readOnly
        onCountsLoaded: counts => root.countsLoaded(counts)
        onChanged: root.changed()
    }

    property bool ready: false
    function pushInputs() { list.setInputs(root.eventId, root.who, root.reloadCount) }
    onEventIdChanged: if (ready) Qt.callLater(pushInputs)
    onWhoChanged: if (ready) Qt.callLater(pushInputs)
    onReloadCountChanged: if (ready) Qt.callLater(pushInputs)
    Component.onCompleted: {
        ready = true
        placeTrailing()
        pushInputs()
    }

    // Wide enough: the segments fill the row and the trailing item follows.
    readonly property bool wide: width >= 760
    onTrailingChanged: placeTrailing()
    onWideChanged: placeTrailing()
    function placeTrailing() {
        if (trailing)
            trailing.parent = wide ? wideSlot : narrowSlot
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        SegSwitch {
            objectName: "statusSegments"
            Layout.fillWidth: true
            value: list.status
            options: list.segments
            onChanged: value => list.setStatus(value)
        }
        Item {
            id: wideSlot
            visible: root.trailing !== null && root.wide
            implicitWidth: children.length > 0 ? children[0].implicitWidth : 0
            implicitHeight: children.length > 0 ? children[0].implicitHeight : 0
        }
    }
    Item {
        id: narrowSlot
        Layout.alignment: Qt.AlignRight
        Layout.topMargin: 8
        visible: root.trailing !== null && !root.wide
        implicitWidth: children.length > 0 ? children[0].implicitWidth : 0
        implicitHeight: children.length > 0 ? children[0].implicitHeight : 0
    }

    Item { implicitHeight: 12 }

    EmptyState {
        Layout.fillWidth: true
        Layout.topMargin: 12
        Layout.bottomMargin: 12
        visible: list.error !== ""
        icon: "cloud_off"
        title: I18n.tr("err_load")
        action: AppButton {
            flat: true
            text: I18n.tr("retry")
            onClicked: list.reload()
        }
    }

    ProgressBar {
        Layout.fillWidth: true
        Layout.bottomMargin: 8
        visible: list.loading
        indeterminate: true
    }

    EmptyState {
        Layout.fillWidth: true
        Layout.topMargin: 24
        Layout.bottomMargin: 24
        visible: list.empty
        icon: "task_alt"
        title: I18n.tr("no_tasks")
    }

    // Cards only for what is on screen (a page may hold thousands of tasks).
    WindowedList {
        objectName: "taskRows"
        Layout.fillWidth: true
        Layout.bottomMargin: count > 0 ? 10 : 0
        flickable: root.flickable
        model: list.model
        spacing: 10
        delegate: TaskCard {
            width: ListView.view.width
            showEvent: root.showEvent
            readOnly: root.readOnly
            showCreator: list.who === "all"
            onEditRequested: list.edit(index)
            onDeleteRequested: list.remove(index)
            onEventRequested: list.openEvent(index)
        }
    }

    RowLayout {
        objectName: "pager"
        Layout.fillWidth: true
        spacing: 4
        AppButton {
            objectName: "sortButton"
            flat: true
            iconName: "sort"
            text: list.sortText
            enabled: !list.loading
            onClicked: list.sortPicker()
        }
        AppButton {
            objectName: "pageSizeButton"
            flat: true
            text: list.pageSizeText
            enabled: !list.loading
            onClicked: list.pageSizePicker()
        }
        Item { Layout.fillWidth: true }
        Label {
            text: list.rangeText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: C.muted
        }
        IconButton {
            objectName: "prevPage"
            enabled: list.canPrev
            contentItem: Icon { name: "chevron_left"; size: 22; color: parent.enabled ? C.onSurface : C.line }
            ToolTip.visible: hovered
            ToolTip.text: I18n.tr("page_prev")
            Accessible.name: I18n.tr("page_prev")
            onClicked: list.prev()
        }
        IconButton {
            objectName: "nextPage"
            enabled: list.canNext
            contentItem: Icon { name: "chevron_right"; size: 22; color: parent.enabled ? C.onSurface : C.line }
            ToolTip.visible: hovered
            ToolTip.text: I18n.tr("page_next")
            Accessible.name: I18n.tr("page_next")
            onClicked: list.next()
        }
    }
}
