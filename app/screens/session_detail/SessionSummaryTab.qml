import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory

// The summary tab of a finished session: the head line and the
// partial-result warning (with "retry_missing" while the audio is kept),
// under a pull-to-refresh.
Item {
    id: root
    property var pageState

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.DragOverBounds

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: flick.width - 32
            spacing: 16

            SessionHead {
                Layout.fillWidth: true
                pageState: root.pageState
            }

            Banner2 {
                objectName: "partialWarning"
                Layout.fillWidth: true
                visible: root.pageState.partialShown
                warn: true
                icon: "warning_amber"
                text: I18n.tr("partial_warn", {n: root.pageState.partialCount})
                action: root.pageState.retryMissingShown ? missing : null
            }
        }
    }

    AsyncButton {
        id: missing
        objectName: "retryMissing"
        visible: root.pageState.retryMissingShown
        flat: true
        text: I18n.tr("retry_missing")
        task: () => root.pageState.retry()
    }

    PullToRefresh {
        flickable: flick
        action: () => root.pageState.reload()
    }
}
