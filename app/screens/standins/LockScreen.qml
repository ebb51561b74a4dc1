import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory

// Stand-in lock screen until the security area brings the PIN pad. Covers
// everything and takes every press and key while shown.
FocusScope {
    id: root

    property string error: ""

    Rectangle {
        anchors.fill: parent
        color: "#fdfbff"
    }

    // Swallows presses that would otherwise fall through to the app.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }
    Keys.onPressed: event => event.accepted = true

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 320)
        spacing: 16

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: I18n.tr("app_lock_title")
            font.pixelSize: 24
            font.bold: true
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: I18n.tr("pin_enter")
            opacity: 0.7
        }
        TextField {
            id: pin
            objectName: "pinField"
            Layout.fillWidth: true
            focus: true
            echoMode: TextInput.Password
            inputMethodHints: Qt.ImhDigitsOnly
            maximumLength: 6
            validator: RegularExpressionValidator { regularExpression: /[0-9]{0,6}/ }
            horizontalAlignment: TextInput.AlignHCenter
            onTextChanged: {
                if (text.length === 6) {
                    const entered = text
                    pin.text = ""
                    AppLock.unlockPin(entered).then(ok => {
                        root.error = ok ? "" : I18n.tr("pin_wrong")
                    })
                }
            }
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: root.error
            color: "#ba1a1a"
        }
        Button {
            Layout.alignment: Qt.AlignHCenter
            flat: true
            text: I18n.tr("pin_forgot")
            onClicked: AppLock.forgotPin()
        }
    }
}
