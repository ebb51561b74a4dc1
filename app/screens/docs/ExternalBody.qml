import QtQuick
import Quillory

// A document the client cannot show: a button opens it outside.
Item {
    id: root
    property DocPreviewState preview

    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        icon: "insert_drive_file"
        title: I18n.tr("no_preview")
        // Why an office document shows as a file here.
        text: void I18n.lang, root.preview ? root.preview.externalReason : ""
        action: AppButton {
            objectName: "openExternal"
            iconName: "open_in_new"
            text: I18n.tr("open_external")
            onClicked: root.preview.openOutside(root.preview.downloadAddress)
        }
    }
}
