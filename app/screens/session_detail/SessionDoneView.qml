import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// A finished session: the audio-expired notice, the player bar, and the two
// tab pages (summary, transcript) driven by the page state's `tab`.
ColumnLayout {
    id: root
    property var pageState
    readonly property alias swipe: pages

    spacing: 0

    Banner2 {
        objectName: "audioExpired"
        Layout.fillWidth: true
        Layout.margins: 16
        Layout.bottomMargin: 0
        shown: root.pageState.audioExpired
        warn: true
        icon: "schedule"
        text: I18n.tr("audio_expired_notice")
    }

    PlayerBar {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 8
        visible: root.pageState.finished.playback.exists && !root.pageState.audioExpired
        playback: root.pageState.finished.playback
    }

    SwipeView {
        id: pages
        objectName: "sessionTabs"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        currentIndex: root.pageState.tab
        onCurrentIndexChanged: root.pageState.tab = currentIndex

        SessionSummaryTab {
            pageState: root.pageState
        }
        SessionTranscriptTab {
            pageState: root.pageState
        }
    }
}
