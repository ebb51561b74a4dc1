import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The files tab: the whole library in three scopes with a search, paged as
// it scrolls; a file opens its preview, its event or its share sheets, and
// the floating button adds files to an event or to none.
Page {
    id: root
    objectName: "FilesTab"
    // The shell's change counter; each change reloads the tab.
    property int refresh: 0
    readonly property alias filesState: tab

    onRefreshChanged: tab.reload()
    background: Rectangle { color: "transparent" }

    FilesTabState {
        id: tab
        context: root
        onQueryRequested: text => search.text = text
    }

    header: ColumnLayout {
        spacing: 10
        Label {
            Layout.fillWidth: true
            Layout.topMargin: 16
            Layout.leftMargin: 16
            text: I18n.tr("nav_files")
            font.family: Theme.fontFamily
            font.pixelSize: 26
            font.bold: true
            color: C.onSurface
        }
        SegSwitch {
            objectName: "scopeSwitch"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            value: tab.currentScope
            options: [
                {value: "all", label: I18n.tr("files_all")},
                {value: "mine", label: I18n.tr("files_mine")},
                {value: "shared", label: I18n.tr("files_shared"), icon: "share"}
            ]
            onChanged: v => tab.pickScope(v)
        }
        FilesSearchField {
            id: search
            objectName: "filesSearch"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 4
            onTextEdited: tab.edited(text)
        }
    }

    ListView {
        id: list
        objectName: "fileList"
        anchors.fill: parent
        visible: tab.hasFiles && count > 0
        topMargin: 8
        leftMargin: 16
        rightMargin: 16
        bottomMargin: 88
        spacing: 10
        clip: true
        model: tab.model
        delegate: FileCard {
            width: list.width - list.leftMargin - list.rightMargin
            tab: root.filesState
            onClicked: NavKey.pushPage("qrc:/qt/qml/Quillory/screens/docs/DocPreviewScreen.qml", {document: doc})
        }
        footer: Item {
            width: list.width - list.leftMargin - list.rightMargin
            height: tab.loadingMore ? 48 : 0
            Spinner { anchors.centerIn: parent; visible: tab.loadingMore }
        }
        onContentYChanged: {
            const extent = contentHeight + originY + bottomMargin - height
            if (contentY > extent - 300)
                tab.nearEnd()
        }
        ScrollBar.vertical: ScrollBar {}
    }

    KeepFocusInView {
        flickable: list
        bottomMargin: list.bottomMargin
    }

    PullToRefresh {
        flickable: list
        action: () => tab.refresh()
    }

    EmptyState {
        objectName: "filesError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        visible: tab.loadError !== "" && !tab.hasFiles
        icon: "cloud_off"
        title: tab.loadError
        action: AsyncButton {
            objectName: "retry"
            text: I18n.tr("retry")
            task: () => tab.retry()
        }
    }
    Spinner {
        anchors.centerIn: parent
        visible: !tab.hasFiles && tab.loadError === ""
        size: 28
        stroke: 3
    }
    EmptyState {
        objectName: "filesEmpty"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        visible: tab.hasFiles && list.count === 0
        icon: "folder_open"
        title: I18n.tr(tab.emptyTitle)
        text: tab.emptyText === "" ? "" : I18n.tr(tab.emptyText)
    }

    AppButton {
        objectName: "filesAdd"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        iconName: "add"
        text: I18n.tr("files_add")
        onClicked: tab.addFiles()
    }

    Component.onCompleted: tab.start()
}
