import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory

// One brightness of the gallery: every component once.
ThemeScope {
    id: root
    property int tab: 1
    property string choice: "week"
    property string lang: "th"

    contentItem: ColumnLayout {
        spacing: 16

        Label {
            Layout.topMargin: 8
            text: I18n.tr("gal_title") + " · " + I18n.tr(root.theme === "dark" ? "gal_dark" : "gal_light")
            font.pixelSize: 22
            font.weight: Font.Bold
            color: C.onSurface
        }

        SectionCard {
            Layout.fillWidth: true
            icon: "summarize"
            title: I18n.tr("gal_section")
            action: AppButton { flat: true; iconName: "ios_share"; text: I18n.tr("gal_outlined"); implicitHeight: 40 }
            Bullets {
                Layout.fillWidth: true
                items: [I18n.tr("gal_bullet_1"), I18n.tr("gal_bullet_2"), I18n.tr("gal_bullet_3")]
            }
        }

        Banner2 {
            Layout.fillWidth: true
            warn: true
            icon: "hourglass_top"
            text: I18n.tr("gal_warn")
        }
        Banner2 {
            Layout.fillWidth: true
            text: I18n.tr("gal_error")
            action: AppButton { flat: true; text: I18n.tr("gal_retry"); tint: C.live; implicitHeight: 36 }
        }

        SectionCard {
            Layout.fillWidth: true
            icon: "insights"
            title: I18n.tr("gal_statuses")
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: ["NEW", "RECORDING", "QUEUED", "TRANSCRIBING", "SUMMARIZING", "DONE", "FAILED"]
                    StatusBadge { required property string modelData; status: modelData }
                }
            }
            JobProgress { Layout.fillWidth: true; Layout.topMargin: 6; status: "TRANSCRIBING"; progress: 5 }
            JobProgress { Layout.fillWidth: true; status: "SUMMARIZING"; progress: 62.5 }
            JobProgress { Layout.fillWidth: true; status: "DONE"; progress: 100; barHeight: 4 }
        }

        SegSwitch {
            Layout.fillWidth: true
            value: root.choice
            options: [["day", I18n.tr("gal_day"), "today"], ["week", I18n.tr("gal_week"), "date_range"],
                      ["month", I18n.tr("gal_month"), "calendar_month"]]
            onChanged: v => root.choice = v
        }
        SegTrack {
            Layout.fillWidth: true
            position: root.tab
            choices: [I18n.tr("gal_tab_summary"), I18n.tr("gal_tab_transcript"), I18n.tr("gal_tab_tasks"),
                      I18n.tr("gal_tab_documents"), I18n.tr("gal_tab_questions"), I18n.tr("gal_section")]
                     .map(l => ({label: l, icon: ""}))
            onTapped: i => root.tab = i
        }

        AppTextField {
            Layout.fillWidth: true
            label: I18n.tr("gal_field_name")
            text: I18n.tr("gal_field_name_value")
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            AppTextField { Layout.fillWidth: true; label: I18n.tr("gal_field_empty"); iconName: "person" }
            SheetField {
                Layout.fillWidth: true
                label: I18n.tr("gal_field_lang")
                iconName: "translate"
                value: root.lang
                options: I18nBackend.supported.map(l => [l, I18n.tr("ui_" + l)])
                onChanged: v => root.lang = v
            }
        }

        GridLayout {
            Layout.fillWidth: true
            columns: 3
            columnSpacing: 8
            rowSpacing: 8
            AsyncButton {
                Layout.fillWidth: true
                iconName: "save"
                text: I18n.tr("gal_save")
                task: () => new Promise(resolve => Qt.callLater(resolve))
            }
            AsyncButton {
                Layout.fillWidth: true
                outlined: true
                iconName: "ios_share"
                text: I18n.tr("gal_outlined")
                task: () => null
            }
            AsyncButton {
                Layout.fillWidth: true
                color: C.live
                iconName: "delete"
                text: I18n.tr("gal_delete")
                task: () => Dialogs.confirm(root, I18n.tr("gal_delete"), I18n.tr("gal_confirm_title"),
                                              {text: I18n.tr("gal_confirm_text")})
            }
            AsyncButton {
                Layout.fillWidth: true
                text: I18n.tr("gal_save")
                task: () => new Promise(() => {})
                Component.onCompleted: clicked()
            }
            AsyncButton {
                Layout.fillWidth: true
                outlined: true
                text: I18n.tr("gal_disabled")
            }
            AsyncButton {
                Layout.fillWidth: true
                outlined: true
                color: C.live
                text: I18n.tr("gal_delete")
                task: () => null
            }
        }

        Card {
            Layout.fillWidth: true
            EmptyState {
                width: parent.width
                icon: "event_note"
                title: I18n.tr("gal_empty_title")
                text: I18n.tr("gal_empty_text")
                action: AppButton { iconName: "mic"; text: I18n.tr("gal_new") }
            }
        }

        ToastBar { Layout.fillWidth: true; message: I18n.tr("gal_toast") }
        ToastBar { Layout.fillWidth: true; error: true; message: I18n.tr("gal_toast_error") }

        RowLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            spacing: 8
            AppButton {
                objectName: "openConfirm"
                Layout.fillWidth: true
                flat: true
                text: I18n.tr("gal_open_confirm")
                onClicked: Dialogs.confirm(root, I18n.tr("gal_delete"), I18n.tr("gal_confirm_title"),
                                           {text: I18n.tr("gal_confirm_text")})
            }
            AppButton {
                objectName: "openSheet"
                Layout.fillWidth: true
                flat: true
                text: I18n.tr("gal_open_sheet")
                onClicked: Dialogs.pickUiLang(root)
            }
            AppButton {
                Layout.fillWidth: true
                flat: true
                text: I18n.tr("gal_open_toast")
                onClicked: Toast.show(I18n.tr("gal_toast"), root.theme === "dark")
            }
        }
    }
}
