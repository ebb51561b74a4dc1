import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The three slides a new installation shows before the first sign-in.
// A mouse drag or the arrow keys move between them; skip (or Escape) and
// the last page's button end onboarding the same way. Enter presses the
// focused button, else the main one.
Page {
    id: root
    objectName: "OnboardingScreen"
    readonly property alias screenState: onbState

    OnboardingScreenState {
        id: onbState
        index: swipe.currentIndex
    }

    background: Rectangle { color: C.scheme.pageBackground }

    focus: true
    StackView.onActivated: forceActiveFocus()
    Keys.onReturnPressed: skipButton.activeFocus ? onbState.skip() : root.next()
    Keys.onEnterPressed: skipButton.activeFocus ? onbState.skip() : root.next()
    Keys.onEscapePressed: onbState.skip()
    Keys.onRightPressed: swipe.incrementCurrentIndex()
    Keys.onLeftPressed: swipe.decrementCurrentIndex()

    ColumnLayout {
        anchors.fill: parent
        anchors.bottomMargin: 24
        spacing: 0

        AppButton {
            id: skipButton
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
            onClicked: root.next()
        }
    }

    // One slide on per press; a press while the slide moves aims one further.
    // The button's label follows the view's index: once it reads "start",
    // a press ends onboarding.
    function next() {
        const moving = pageAnimation.running
        if (moving && pageAnimation.page < swipe.count - 1)
            slideTo(pageAnimation.page + 1)
        else if ((!moving || onbState.last) && onbState.next())
            slideTo(swipe.currentIndex + 1)
    }
    function slideTo(page) {
        pageAnimation.stop()
        pageAnimation.page = page
        pageAnimation.to = page * swipe.width
        pageAnimation.start()
    }

    // 320 ms, ease-out cubic, to the next slide. The target is fixed when it
    // starts: the view moves its current index on the way there.
    NumberAnimation {
        id: pageAnimation
        property int page: 0
        target: swipe.contentItem
        property: "contentX"
        duration: 320
        easing.type: Easing.OutCubic
        onFinished: swipe.currentIndex = page
    }
}
