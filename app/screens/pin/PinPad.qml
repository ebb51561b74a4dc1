import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The six-digit keypad of every PIN entry: the title, the hint, six dots,
// a fixed-height error line and the keys. The digit keys of the keyboard
// and Backspace act like the keys; the sixth digit goes to `handler`.
FocusScope {
    id: root
    property string title
    property string hint
    property alias handler: padState.handler
    // Shows the biometric key; a press emits bio().
    property bool showBio: false
    property Component footer: null
    readonly property alias padState: padState
    signal bio()

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight
    focus: true

    PinPadState {
        id: padState
    }

    Keys.onPressed: event => {
        if (padState.key(event.key))
            event.accepted = true
    }

    ColumnLayout {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.max(keys.implicitWidth, Math.min(root.width, 360))
        spacing: 0

        Label {
            objectName: "padTitle"
            Layout.fillWidth: true
            text: root.title
            font.family: Theme.fontFamily
            font.pixelSize: 24
            font.bold: true
            color: C.onSurface
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "padHint"
            Layout.fillWidth: true
            Layout.topMargin: 6
            visible: root.hint !== ""
            text: root.hint
            font.family: Theme.fontFamily
            font.pixelSize: 15
            color: C.muted
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Row {
            objectName: "dots"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 28
            spacing: 16
            Repeater {
                model: 6
                Rectangle {
                    required property int index
                    width: 16
                    height: 16
                    radius: 8
                    color: index < padState.count ? C.accent : "transparent"
                    border.width: 2
                    border.color: padState.errorText !== "" ? C.live : C.accent
                }
            }
        }
        Item {
            // Fixed height, so the keys do not move when an error shows.
            Layout.fillWidth: true
            implicitHeight: 48
            Label {
                objectName: "padError"
                anchors.centerIn: parent
                width: parent.width
                text: padState.errorText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: C.live
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
            }
        }
        Grid {
            id: keys
            objectName: "keys"
            Layout.alignment: Qt.AlignHCenter
            columns: 3
            columnSpacing: 24
            rowSpacing: 14
            Repeater {
                model: 9
                PinKey {
                    required property int index
                    objectName: "key" + (index + 1)
                    label: String(index + 1)
                    onClicked: padState.press(index + 1)
                }
            }
            PinKey {
                objectName: "keyBio"
                visible: root.showBio
                iconName: "face_unlock"
                Accessible.name: I18n.tr("app_lock_bio")
                onClicked: root.bio()
            }
            Item {
                // Keeps the grid's shape without the biometric key.
                visible: !root.showBio
                width: 76
                height: 76
            }
            PinKey {
                objectName: "key0"
                label: "0"
                onClicked: padState.press(0)
            }
            PinKey {
                objectName: "keyBack"
                iconName: "backspace"
                Accessible.name: I18n.tr("pin_backspace")
                onClicked: padState.backspace()
            }
        }
        Loader {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 12
            active: root.footer !== null
            sourceComponent: root.footer
        }
    }
}
