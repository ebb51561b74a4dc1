import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Everything above the panel's list: the audience card and the action tiles
// (not in viewer mode) and the progress of a running upload or import.
ColumnLayout {
    id: root
    required property EventDocsState docs
    property bool readOnly: false

    spacing: 12

    AudienceCard {
        Layout.fillWidth: true
        visible: !root.readOnly
        docs: root.docs
    }
    RowLayout {
        Layout.fillWidth: true
        visible: !root.readOnly
        spacing: 10
        DocTile {
            objectName: "tileUpload"
            iconName: "upload_file"
            label: I18n.tr("doc_upload")
            enabled: root.docs.busyText === ""
            onClicked: root.docs.uploadFiles()
        }
        DocTile {
            objectName: "tileScan"
            visible: root.docs.scanOffered
            iconName: "qr_code_scanner"
            label: I18n.tr("doc_scan_qr")
            enabled: root.docs.busyText === ""
            onClicked: root.docs.scanCode()
        }
        DocTile {
            objectName: "tileLink"
            iconName: "link"
            label: I18n.tr("doc_paste_link")
            enabled: root.docs.busyText === ""
            onClicked: root.docs.pasteLink()
        }
    }
    Label {
        Layout.fillWidth: true
        visible: !root.readOnly
        text: I18n.tr("doc_sources_hint")
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: C.muted
        wrapMode: Text.Wrap
    }
    Card {
        Layout.fillWidth: true
        visible: root.docs.busyText !== ""
        contentItem: RowLayout {
            spacing: 10
            Spinner { size: 16 }
            Label {
                Layout.fillWidth: true
                text: root.docs.busyText
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: C.onSurface
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }
    // Room between the header and the first card.
    Item { Layout.preferredHeight: 2 }
}
