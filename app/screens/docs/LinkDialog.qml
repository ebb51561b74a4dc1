import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Asks for a link to import: "doc_fetch" hands back the field's text,
// "keep" nothing.
DocsDialogFrame {
    id: root
    objectName: "linkDialog"
    title: I18n.tr("doc_from_link")
    text: I18n.tr("doc_link_hint")
    confirmLabel: I18n.tr("doc_fetch")
    confirmIcon: "download"

    function fetch() {
        result = field.text
        close()
    }
    onConfirmed: fetch()

    TextField {
        id: field
        objectName: "linkField"
        Layout.fillWidth: true
        focus: true
        placeholderText: "https://…"
        placeholderTextColor: C.muted
        color: C.onSurface
        font.family: Theme.fontFamily
        font.pixelSize: 15
        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
        onAccepted: root.fetch()
        Component.onCompleted: forceActiveFocus()
    }
}
