import QtQuick
import Quillory

// Asks to connect Google Drive: true only from "google_connect".
DocsDialogFrame {
    id: root
    objectName: "driveDialog"
    title: I18n.tr("google_drive")
    text: I18n.tr("google_needed")
    confirmLabel: I18n.tr("google_connect")
    confirmIcon: "login"
    result: false
    onConfirmed: {
        result = true
        close()
    }
}
