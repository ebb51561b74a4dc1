import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Free questions about the session. The state belongs to the page, so the
// question and the answer stay while the tab lives.
SectionCard {
    id: root
    property var askBox
    property var playback

    objectName: "askBox"
    icon: "question_answer"
    title: I18n.tr("ask_title")

    function send() {
        field.focus = false
        return root.askBox.ask()
    }

    AppTextField {
        id: field
        objectName: "askField"
        Layout.fillWidth: true
        placeholderText: I18n.tr("ask_ph")
        text: root.askBox.question
        onTextEdited: root.askBox.question = text
        EnterKey.type: Qt.EnterKeySend
        onAccepted: {
            if (!root.askBox.busy)
                sendButton.clicked()
        }
    }

    AsyncButton {
        id: sendButton
        objectName: "askButton"
        iconName: "send"
        text: I18n.tr("ask")
        task: () => root.send()
    }

    Rectangle {
        objectName: "askAnswer"
        Layout.fillWidth: true
        visible: root.askBox.hasAnswer
        implicitHeight: answerColumn.implicitHeight + 24
        radius: 10
        color: C.accentSoft
        ColumnLayout {
            id: answerColumn
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 6
            PlainSelectable {
                objectName: "askAnswerText"
                Layout.fillWidth: true
                text: root.askBox.answer
            }
            AppButton {
                objectName: "askTime"
                visible: root.askBox.answerTime !== ""
                flat: true
                iconName: "play_arrow"
                text: root.askBox.answerTime
                enabled: root.playback !== null && root.playback.exists
                onClicked: root.playback.jumpToTime(root.askBox.answerTime)
            }
        }
    }

    Banner2 {
        objectName: "askError"
        Layout.fillWidth: true
        shown: root.askBox.error !== ""
        text: root.askBox.error
    }
}
