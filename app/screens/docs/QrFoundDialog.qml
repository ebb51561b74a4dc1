import QtQuick
import Quillory

// A link read from a QR code (phone builds): true from "doc_fetch".
DocsDialogFrame {
    id: root
    objectName: "qrFoundDialog"
    property string link
    title: I18n.tr("qr_found")
    text: link
    textSelectable: true
    confirmLabel: I18n.tr("doc_fetch")
    confirmIcon: "download"
    result: false
    onConfirmed: {
        result = true
        close()
    }
}
