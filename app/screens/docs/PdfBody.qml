import QtQuick
import QtQuick.Pdf
import Quillory

// A PDF from its local copy, at page 1; a spinner while it downloads.
Item {
    id: root
    property DocPreviewState preview
    readonly property bool failed: preview && (preview.pdfFailed || pdf.status === PdfDocument.Error)

    PdfDocument {
        id: pdf
        source: root.preview ? root.preview.pdfFile : ""
    }
    // A page may still be drawing from the document on the loader thread.
    Component.onDestruction: PdfRetirement.retire(pdf)
    PdfMultiPageView {
        objectName: "pdfView"
        anchors.fill: parent
        visible: pdf.status === PdfDocument.Ready
        document: pdf
    }
    Spinner {
        anchors.centerIn: parent
        visible: root.preview && root.preview.pdfLoading
        size: 32
        stroke: 3
    }
    EmptyState {
        objectName: "pdfFailed"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        visible: root.failed
        icon: "error"
        title: I18n.tr("view_unavailable")
    }
}
