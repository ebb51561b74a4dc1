import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One document full screen: a PDF, a zoomable image, an office document in
// the online viewer, or a placeholder that opens the file outside. A
// view-only document (or one without an address) shows SecureDocScreen.
Page {
    id: root
    objectName: "DocPreviewScreen"
    property var document: ({})
    readonly property alias previewState: preview
    readonly property bool secure: preview.body === "secure"

    background: Rectangle { color: C.scheme.background }

    DocPreviewState {
        id: preview
        document: root.document
    }

    header: DocAppBar {
        visible: !root.secure
        height: visible ? implicitHeight : 0
        title: root.document.name || ""
        IconButton {
            objectName: "sourceLink"
            visible: preview.sourceUrl !== ""
            ToolTip.text: I18n.tr("doc_source")
            ToolTip.visible: hovered
            contentItem: Icon { name: "link"; size: 22; color: C.onSurface }
            onClicked: preview.openOutside(preview.sourceUrl)
        }
        IconButton {
            objectName: "openOutside"
            ToolTip.text: I18n.tr("open_external")
            ToolTip.visible: hovered
            contentItem: Icon { name: "ios_share"; size: 22; color: C.onSurface }
            onClicked: preview.openOutside(preview.address)
        }
    }

    Loader {
        id: body
        objectName: "previewBody"
        anchors.fill: parent
        source: {
            switch (preview.body) {
            case "secure": return "SecureDocScreen.qml"
            case "pdf": return "PdfBody.qml"
            case "image": return "ImageBody.qml"
            case "office": return "OfficeWeb.qml"
            default: return "ExternalBody.qml"
            }
        }
        onLoaded: item.preview = preview
    }
}
