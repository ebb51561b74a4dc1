import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The event form: creates an event or edits `event`, optionally prefilled
// from what the voice sheet heard. Closes with the saved record.
EventSheet {
    id: root
    objectName: "eventFormSheet"
    busy: sendButton.running
    property var event: null
    property string heard: ""
    property var prefill: null

    title: I18n.tr(form.editing ? "edit_item" : "new_item")

    EventFormState {
        id: form
        onSaved: record => root.done(record)
    }
    Component.onCompleted: {
        form.init(root.event, root.prefill, root.heard)
        if (form.focusName)
            nameField.forceActiveFocus()
    }

    Rectangle {
        Layout.fillWidth: true
        visible: form.heard !== ""
        implicitHeight: heardRow.implicitHeight + 24
        radius: 12
        color: C.accentSoft
        RowLayout {
            id: heardRow
            anchors.fill: parent
            anchors.margins: 12
            spacing: 10
            EventIcon {
                Layout.alignment: Qt.AlignTop
                icon: "record_voice_over_outlined"
                size: 20
                color: C.accent
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    text: I18n.tr("voice_heard")
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: C.accent
                }
                Text {
                    Layout.fillWidth: true
                    text: "\u201C" + form.heard + "\u201D"
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: C.onSurface
                    wrapMode: Text.Wrap
                }
                Text {
                    Layout.fillWidth: true
                    text: I18n.tr("voice_check_form")
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: C.muted
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        Text {
            text: I18n.tr("event_type")
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: C.muted
        }
        EventField {
            objectName: "kindField"
            Layout.fillWidth: true
            iconName: EventRules.kindIcon(form.kind)
            text: I18n.tr("kind_" + form.kind)
            trailingIcon: "expand_more"
            onActivated: Events.showEventKindPicker(root.contentItem, form.kind).then(kind => {
                if (kind)
                    form.kind = kind
            })
        }
        Text {
            Layout.fillWidth: true
            text: I18n.tr("kind_" + form.kind + "_hint")
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: C.muted
            wrapMode: Text.Wrap
        }
    }

    AppTextField {
        id: nameField
        objectName: "nameField"
        Layout.fillWidth: true
        Layout.topMargin: 4
        label: I18n.tr("item_name")
        placeholderText: activeFocus ? I18n.tr("kind_" + form.kind + "_ph") : ""
        text: form.name
        onTextEdited: form.name = text
    }

    EventField {
        objectName: "dateField"
        Layout.fillWidth: true
        label: I18n.tr("event_date")
        iconName: "calendar_today"
        text: form.dateText
        onActivated: Events.showEventDatePicker(root.contentItem, form.pickerDay).then(picked => {
            if (picked)
                form.pickDay(picked.year, picked.month, picked.day)
        })
    }

    AppTextField {
        Layout.fillWidth: true
        label: I18n.tr("event_venue")
        placeholderText: activeFocus ? I18n.tr("event_venue_ph") : ""
        text: form.venue
        onTextEdited: form.venue = text
    }

    AppTextField {
        Layout.fillWidth: true
        label: I18n.tr("event_tag")
        placeholderText: activeFocus ? I18n.tr("event_tag_ph") : ""
        text: form.tag
        onTextEdited: form.tag = text
    }

    Banner2 {
        Layout.fillWidth: true
        shown: form.error !== ""
        text: form.error
        icon: "error_outline"
    }

    AsyncButton {
        id: sendButton
        objectName: "saveButton"
        Layout.fillWidth: true
        Layout.topMargin: 4
        iconName: "check"
        text: I18n.tr("save")
        task: () => form.save()
    }
}
