import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Who is told of what is added: nobody, people by address, or everyone.
Card {
    id: root
    required property EventDocsState docs

    contentItem: ColumnLayout {
        spacing: 10
        RowLayout {
            spacing: 8
            Icon { name: "notifications"; outlined: true; size: 20; color: C.accent }
            Label {
                Layout.fillWidth: true
                text: I18n.tr("aud_title")
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: C.onSurface
                wrapMode: Text.Wrap
            }
        }
        SegSwitch {
            objectName: "audienceSwitch"
            Layout.fillWidth: true
            value: root.docs.audience
            options: [
                {value: "none", label: I18n.tr("aud_none")},
                {value: "people", label: I18n.tr("aud_people")},
                {value: "everyone", label: I18n.tr("aud_everyone")}
            ]
            onChanged: v => root.docs.audience = v
        }
        EmailSuggestField {
            objectName: "audienceEmails"
            Layout.fillWidth: true
            visible: root.docs.audience === "people"
            text: root.docs.emailText
            onTextChanged: root.docs.emailText = text
        }
        Label {
            Layout.fillWidth: true
            visible: root.docs.audience !== "none"
            text: I18n.tr(root.docs.audience === "people" ? "aud_hint_people" : "aud_hint_everyone")
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: C.muted
            wrapMode: Text.Wrap
        }
    }
}
