import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The live recording screen of one session: the cue, then the recorder with
// its clock, level meter, upload counts and warnings, and the transcript so
// far; on the desktop the mini bar. Arguments: session (a session record),
// startIdx, startSec.
Page {
    id: root
    objectName: "RecordingScreen"
    property var session: ({})
    property int startIdx: 0
    property real startSec: 0
    readonly property alias screenState: recState
    // The navigator's back key asks this page (see goBack).
    readonly property bool holdsBack: true

    function goBack() {
        recState.goBack()
    }

    background: Rectangle { color: C.scheme.pageBackground }

    RecordingScreenState {
        id: recState
        page: root
        session: root.session
        startIdx: root.startIdx
        startSec: root.startSec
    }
    Component.onCompleted: recState.open()
    Component.onDestruction: recState.dispose()

    header: Item {
        visible: !recState.mini
        implicitHeight: visible ? 60 : 0
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 8
            spacing: 4
            IconButton {
                objectName: "back"
                enabled: !recState.stopping
                contentItem: Icon { name: "arrow_back"; size: 24; color: C.onSurface }
                onClicked: recState.goBack()
            }
            Text {
                Layout.fillWidth: true
                text: recState.title
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.bold: true
                color: C.onSurface
                elide: Text.ElideRight
            }
            IconButton {
                objectName: "minimise"
                visible: recState.desktop && recState.startError === ""
                enabled: !recState.starting && !recState.stopping
                ToolTip.visible: hovered
                ToolTip.text: I18n.tr("rec_minimize")
                contentItem: Icon { name: "picture_in_picture_alt"; size: 22; color: enabled ? C.onSurface : C.muted }
                onClicked: recState.minimise()
            }
        }
    }

    RecordingMiniBar {
        objectName: "miniBar"
        anchors.fill: parent
        visible: recState.mini
        screenState: recState
    }

    ColumnLayout {
        objectName: "fullView"
        anchors.fill: parent
        anchors.margins: 16
        anchors.topMargin: 4
        visible: !recState.mini
        spacing: 16

        Banner2 {
            objectName: "startError"
            Layout.fillWidth: true
            shown: recState.startError !== ""
            icon: "mic_off"
            text: recState.startError
        }
        RecordingPanel {
            objectName: "panel"
            Layout.fillWidth: true
            visible: recState.startError === ""
            screenState: recState
        }
        // While stop sends the last chunks: how far it got, in words.
        Banner2 {
            objectName: "drainText"
            Layout.fillWidth: true
            shown: recState.drainText !== ""
            warn: true
            icon: "cloud_upload"
            text: recState.drainText
        }
        Label {
            text: I18n.tr("live_transcript")
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.bold: true
            color: C.onSurface
        }
        RecordingTranscript {
            Layout.fillWidth: true
            Layout.fillHeight: true
            screenState: recState
        }
    }
}
