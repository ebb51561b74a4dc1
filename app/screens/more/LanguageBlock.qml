import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The interface language: a heading, a hint and a button that opens the
// language picker, labelled with the current language.
ColumnLayout {
    id: root
    required property MoreTabState tabState

    Layout.fillWidth: true
    Layout.leftMargin: 16
    Layout.rightMargin: 16
    Layout.topMargin: 10
    Layout.bottomMargin: 10
    spacing: 6

    Rectangle {
        Layout.fillWidth: true
        Layout.leftMargin: 40
        Layout.topMargin: -10
        Layout.bottomMargin: 4
        implicitHeight: 1
        color: C.line
    }
    RowLayout {
        spacing: 16
        Icon {
            name: "translate"
            size: 22
            color: C.accent
        }
        Label {
            Layout.fillWidth: true
            text: I18n.tr("app_language")
            font.family: Theme.fontFamily
            font.pixelSize: 15
            color: C.onSurface
        }
    }
    Label {
        Layout.fillWidth: true
        Layout.leftMargin: 38
        text: I18n.tr("settings_lang_hint")
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: C.muted
        wrapMode: Text.Wrap
    }
    AppButton {
        objectName: "languageButton"
        Layout.leftMargin: 38
        outlined: true
        iconName: "language"
        text: I18n.tr("ui_" + I18n.lang)
        onClicked: root.tabState.pickLanguage()
    }
}
