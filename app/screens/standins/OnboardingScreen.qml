import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory

// Stand-in onboarding until the settings area brings the slides.
Page {
    id: root

    OnboardingScreenState {
        id: state
    }

    Button {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        flat: true
        text: I18n.tr("onb_skip")
        onClicked: state.finish()
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 16

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: I18n.tr("onb1_title")
            font.pixelSize: 24
            font.bold: true
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: I18n.tr("onb1_text")
            opacity: 0.7
        }
        Button {
            Layout.fillWidth: true
            Layout.topMargin: 24
            highlighted: true
            text: I18n.tr("onb_start")
            onClicked: state.finish()
        }
    }
}
