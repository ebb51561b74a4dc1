import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The page of one session, followed through its statuses: a draft offers to
// record or upload, a recording elsewhere can be continued or finished, the
// service's work shows its progress, a failure its reason, and a finished
// session its tabs. Arguments: sessionId, title, startSec (search hits).
Page {
    id: root
    objectName: "SessionDetailScreen"
    property string sessionId
    // A second of the recording (search hits only), or null.
    property var startSec: null
    readonly property alias pageState: screenState

    background: Rectangle { color: C.scheme.pageBackground }

    SessionDetailScreenState {
        id: screenState
        page: root
        sessionId: root.sessionId
        title: root.title
        startSec: root.startSec
    }
    Component.onCompleted: screenState.start()

    header: ColumnLayout {
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 60
            Layout.leftMargin: 4
            Layout.rightMargin: 8
            spacing: 4
            IconButton {
                objectName: "back"
                contentItem: Icon { name: "arrow_back"; size: 24; color: C.onSurface }
                onClicked: NavKey.pop()
            }
            Text {
                Layout.fillWidth: true
                text: screenState.shownTitle
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.bold: true
                color: C.onSurface
                elide: Text.ElideRight
            }
            Rectangle {
                objectName: "viewOnlyChip"
                visible: screenState.viewOnlyChip
                implicitWidth: chipText.implicitWidth + 20
                implicitHeight: 26
                radius: 13
                color: C.infoSoft
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: I18n.tr("view_only")
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: C.info
                }
            }
            SessionMenuButton {
                visible: screenState.menu.length > 0
                entries: screenState.menu
                onChosen: value => screenState.menuAction(value)
            }
        }
        SegTabs {
            Layout.fillWidth: true
            visible: !!(screenState.tabs && body.item && body.item.swipe)
            controller: visible ? body.item.swipe : null
            labels: [I18n.tr("tab_summary"), I18n.tr("tab_transcript")]
        }
    }

    Loader {
        id: body
        anchors.fill: parent
        sourceComponent: {
            switch (screenState.body) {
            case "error": return errorView
            case "draft": return draftView
            case "recording":
            case "working":
            case "failed": return progressView
            case "done": return doneView
            default: return spinnerView
            }
        }
    }

    Component {
        id: spinnerView
        Item {
            Spinner {
                anchors.centerIn: parent
                size: 32
                stroke: 3
            }
        }
    }
    Component {
        id: errorView
        Item {
            EmptyState {
                anchors.centerIn: parent
                width: parent.width - 48
                icon: "cloud_off"
                title: I18n.tr("err_load")
                action: AsyncButton {
                    objectName: "loadRetry"
                    text: I18n.tr("retry")
                    task: () => screenState.reload()
                }
            }
        }
    }
    Component {
        id: draftView
        SessionDraftView { pageState: screenState }
    }
    Component {
        id: progressView
        SessionProgressView { pageState: screenState }
    }
    Component {
        id: doneView
        SessionDoneView { pageState: screenState }
    }
}
