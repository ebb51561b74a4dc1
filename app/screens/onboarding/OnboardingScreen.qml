import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory

// The three slides a new installation shows before the first sign-in.
// A mouse drag swipes between them; skip and the last page's button end
// onboarding the same way.
Page {
    id: root
    objectName: "OnboardingScreen"
    readonly property alias screenState: onbState

    OnboardingScreenState {
        id: onbState
        index: swipe.currentIndex
    }

    background: Rectangle { color: C.scheme.surface }

    ColumnLayout {
        anchors.fill: parent
        anchors.bottomMargin: 24
        spacing: 0

        AppButton {
            objectName: "skip"
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 8
            Layout.rightMargin: 8
            flat: true
            tint: C.muted
            text: I18n.tr("onb_skip")
            onClicked: onbState.skip()
        }

        SwipeView {
            id: swipe
            objectName: "slides"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            Repeater {
                model: onbState.slides
                OnboardingSlide {
                    required property var modelData
                    icon: modelData.icon
                    title: I18n.tr(modelData.title)
                    text: I18n.tr(modelData.text)
                }
            }
        }

        Row {
            objectName: "indicator"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 16
            Layout.bottomMargin: 24
            spacing: 6
            Repeater {
                model: swipe.count
                Rectangle {
                    required property int index
                    readonly property bool current: index === swipe.currentIndex
                    width: current ? 22 : 8
                    height: 8
                    radius: 4
                    color: current ? C.accent : C.line
                    Behavior on width { NumberAnimation { duration: 250 } }
                    Behavior on color { ColorAnimation { duration: 250 } }
                }
            }
        }

        AppButton {
            id: nextButton
            objectName: "next"
            Layout.fillWidth: true
            Layout.maximumWidth: 420
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.alignment: Qt.AlignHCenter
            text: I18n.tr(onbState.last ? "onb_start" : "onb_next")
            onClicked: {
                if (onbState.next())
                    pageAnimation.start()
            }
        }
    }

    // 320 ms, ease-out cubic, to the next slide.
    NumberAnimation {
        id: pageAnimation
        target: swipe.contentItem
        property: "contentX"
        to: (swipe.currentIndex + 1) * swipe.width
        duration: 320
        easing.type: Easing.OutCubic
        onStopped: swipe.currentIndex = Math.min(swipe.currentIndex + 1, swipe.count - 1)
    }
}
