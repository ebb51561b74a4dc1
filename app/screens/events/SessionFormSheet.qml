import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The session form: names a new draft session (`create`) or edits
// `session`. Sends nothing; closes with {title, speaker, language, style}.
EventSheet {
    id: root
    property bool create: false
    property var session: null

    title: I18n.tr(root.create ? "new_session" : "edit_session")

    SessionFormState {
        id: form
    }
    Component.onCompleted: {
        form.init(root.create, root.session)
        if (root.create)
            titleField.forceActiveFocus()
    }

    Text {
        Layout.fillWidth: true
        visible: root.create
        text: I18n.tr("new_session_hint")
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: C.muted
        wrapMode: Text.Wrap
    }

    AppTextField {
        id: titleField
        Layout.fillWidth: true
        Layout.topMargin: 4
        label: I18n.tr("session_title")
        placeholderText: activeFocus ? I18n.tr("session_title_ph") : ""
        text: form.title
        onTextEdited: form.title = text
        onAccepted: confirm()
    }

    AppTextField {
        Layout.fillWidth: true
        label: I18n.tr("speaker")
        placeholderText: activeFocus ? I18n.tr("speaker_ph") : ""
        text: form.speaker
        onTextEdited: form.speaker = text
        onAccepted: confirm()
    }

    SheetField {
        Layout.fillWidth: true
        label: I18n.tr("audio_lang")
        iconName: "translate"
        value: form.language
        options: form.languageOptions.map(o => ({value: o.value, label: I18n.tr(o.labelKey)}))
        onChanged: value => form.language = value
    }

    SheetField {
        Layout.fillWidth: true
        label: I18n.tr("summary_style")
        iconName: "notes"
        value: form.style
        options: form.styleOptions.map(o => ({value: o.value, label: I18n.tr(o.labelKey)}))
        onChanged: value => form.style = value
    }

    Banner2 {
        Layout.fillWidth: true
        shown: form.error !== ""
        text: form.error
        icon: "error_outline"
    }

    AppButton {
        Layout.fillWidth: true
        Layout.topMargin: 4
        iconName: root.create ? "add" : "check"
        text: I18n.tr(root.create ? "create_session" : "save")
        onClicked: root.confirm()
    }

    function confirm() {
        const values = form.confirm()
        if (values)
            root.done(values)
    }
}
