import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The six-digit code field. Every change is filtered by the owner's state
// (digits only, cut to six), so a pasted "1 2 3 4 5 6 7" keeps "123456";
// no validator, which would refuse such a paste whole. The label sits above
// the field: the wide letter spacing of the digits would break it up.
ColumnLayout {
    id: root
    // The filtered code, bound by the owner; `edited` carries raw input.
    property string code
    signal edited(string raw)

    spacing: 6

    Label {
        text: I18n.tr("otp_code")
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: C.muted
    }
    AppTextField {
        id: field
        objectName: "otp"
        Layout.fillWidth: true
        text: root.code
        inputMethodHints: Qt.ImhDigitsOnly
        horizontalAlignment: TextInput.AlignHCenter
        font.pixelSize: 26
        font.weight: Font.DemiBold
        font.letterSpacing: 10
        implicitHeight: 64
        leftPadding: 14

        onTextEdited: {
            root.edited(text)
            if (text !== root.code) // the state dropped something: show what it kept
                text = Qt.binding(() => root.code)
        }
        Component.onCompleted: forceActiveFocus()

        // The style hides a centred field's placeholder while it has the
        // focus, and this field takes the focus the moment it shows.
        Text {
            objectName: "otpHint"
            anchors.fill: parent
            anchors.leftMargin: field.leftPadding
            anchors.rightMargin: field.rightPadding
            visible: field.length === 0 && field.preeditText === ""
            text: "••••••"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font: field.font
            color: C.muted
        }
    }
}
