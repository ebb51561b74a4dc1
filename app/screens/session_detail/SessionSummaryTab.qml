import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The summary tab of a finished session: the head line, the read-aloud
// button, the partial-result warning (with "retry_missing" while the audio
// is kept) and the summary's cards ending with the questions box, under a
// pull-to-refresh; "no_summary" alone without a summary.
Item {
    id: root
    property var pageState
    readonly property var finished: pageState.finished
    readonly property var cards: finished.summary.cards

    Flickable {
        id: flick
        objectName: "summaryScroller"
        anchors.fill: parent
        contentHeight: column.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.DragOverBounds

        ColumnLayout {
            id: column
            visible: root.cards.indexOf("no_summary") < 0
            x: 16
            y: 16
            width: flick.width - 32
            spacing: 16

            SessionHead {
                Layout.fillWidth: true
                pageState: root.pageState
            }

            ListenButton {
                visible: root.cards.indexOf("listen") >= 0
                readAloud: root.finished.readAloud
            }

            Banner2 {
                objectName: "partialWarning"
                Layout.fillWidth: true
                shown: root.pageState.partialShown
                warn: true
                icon: "warning_amber"
                text: I18n.tr("partial_warn", {n: root.pageState.partialCount})
                action: root.pageState.retryMissingShown ? missing : null
            }

            SummaryCards {
                Layout.fillWidth: true
                summary: root.finished.summary
                playback: root.finished.playback
                askBox: root.finished.askBox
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

    EmptyState {
        objectName: "noSummary"
        anchors.centerIn: parent
        width: parent.width - 48
        visible: root.cards.indexOf("no_summary") >= 0
        icon: "summarize"
        title: I18n.tr("no_summary")
    }

    PullToRefresh {
        flickable: flick
        action: () => root.pageState.reload()
    }
}
