import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// A session being recorded elsewhere, worked on by the service, or failed:
// the head line, the card of its state, then the transcript so far.
Item {
    id: root
    property var pageState
    readonly property string kind: pageState.body

    Lines {
        id: lines
        objectName: "sessionLines"
        anchors.fill: parent
        model: root.pageState.segments
        cardTitle: I18n.tr(root.kind === "recording" ? "live_transcript" : "transcript_so_far")
        hideWhenEmpty: root.kind !== "recording"
        lead: Component {
            ColumnLayout {
                spacing: 16
                Item { implicitHeight: 0 }
                SessionHead {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    pageState: root.pageState
                }
                SessionLiveCard {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    visible: root.kind === "recording"
                    pageState: root.pageState
                }
                SectionCard {
                    objectName: "waitCard"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    visible: root.kind === "working"
                    icon: "hourglass_top"
                    title: root.pageState.waitKey !== "" ? I18n.tr(root.pageState.waitKey) : ""
                    JobProgress {
                        Layout.fillWidth: true
                        status: root.pageState.status
                        progress: root.pageState.progress
                        barHeight: 8
                    }
                    Label {
                        Layout.fillWidth: true
                        text: I18n.tr("wait_hint_short")
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: C.muted
                        wrapMode: Text.Wrap
                    }
                }
                SectionCard {
                    objectName: "failedCard"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    visible: root.kind === "failed"
                    icon: "error_outline"
                    title: I18n.tr("err_failed")
                    Banner2 {
                        Layout.fillWidth: true
                        text: root.pageState.failureText
                    }
                    AsyncButton {
                        objectName: "failedRetry"
                        visible: root.pageState.retryShown
                        text: I18n.tr("retry")
                        iconName: "refresh"
                        task: () => root.pageState.retry()
                    }
                }
                Item { implicitHeight: 0 }
            }
        }
    }

    PullToRefresh {
        flickable: lines
        enabled: root.pageState.pull
        visible: enabled
        action: () => root.pageState.reload()
    }
}
