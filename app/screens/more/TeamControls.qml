import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The team list's controls in one wrapping row (sort key, direction, page
// size, range, paging), the loading bar and the failure notice.
ColumnLayout {
    id: root
    required property TeamScreenState screenState
    readonly property TeamScreenState team: screenState

    function labelOf(options, value) {
        const hit = options.find(o => o.value === value)
        return hit ? hit.label : ""
    }

    spacing: 8

    Flow {
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 8
        enabled: !root.team.loading

        AppButton {
            objectName: "sortButton"
            outlined: true
            iconName: "sort"
            text: root.labelOf(root.team.sortOptions, root.team.sortKey)
            onClicked: Dialogs.sheetPicker(root, root.team.sortOptions, I18n.tr("sort_by"), root.team.sortKey)
                .then(answer => { if (answer.chosen) root.team.setSort(answer.value) })
        }
        IconButton {
            objectName: "directionButton"
            height: 48
            contentItem: Icon {
                name: root.team.direction === "asc" ? "arrow_upward" : "arrow_downward"
                size: 22
                color: C.onSurface
            }
            ToolTip.visible: hovered
            ToolTip.text: root.team.directionTip
            Accessible.name: root.team.directionTip
            onClicked: root.team.toggleDirection()
        }
        AppButton {
            objectName: "pageSizeButton"
            outlined: true
            text: root.labelOf(root.team.pageSizeOptions, root.team.pageSize)
            onClicked: Dialogs.sheetPicker(root, root.team.pageSizeOptions, I18n.tr("page_size"), root.team.pageSize)
                .then(answer => { if (answer.chosen) root.team.setPageSize(answer.value) })
        }
        Label {
            objectName: "rangeText"
            height: 48
            verticalAlignment: Text.AlignVCenter
            text: root.team.rangeText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: C.onSurface
        }
        Row {
            height: 48
            IconButton {
                objectName: "prevButton"
                enabled: root.team.canPrev
                contentItem: Icon { name: "chevron_left"; size: 22; color: parent.enabled ? C.onSurface : C.muted }
                ToolTip.visible: hovered
                ToolTip.text: I18n.tr("page_prev")
                Accessible.name: I18n.tr("page_prev")
                onClicked: root.team.prevPage()
            }
            Label {
                objectName: "pageText"
                height: 48
                verticalAlignment: Text.AlignVCenter
                text: root.team.pageText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: C.onSurface
            }
            IconButton {
                objectName: "nextButton"
                enabled: root.team.canNext
                contentItem: Icon { name: "chevron_right"; size: 22; color: parent.enabled ? C.onSurface : C.muted }
                ToolTip.visible: hovered
                ToolTip.text: I18n.tr("page_next")
                Accessible.name: I18n.tr("page_next")
                onClicked: root.team.nextPage()
            }
        }
    }
    ProgressBar {
        Layout.fillWidth: true
        visible: root.team.loading
        indeterminate: true
    }
    EmptyState {
        objectName: "loadError"
        Layout.fillWidth: true
        visible: root.team.failed
        icon: "cloud_off"
        title: I18n.tr("err_load")
        action: AppButton {
            text: I18n.tr("retry")
            onClicked: root.team.reload()
        }
    }
    Item { implicitHeight: 4 }
}
