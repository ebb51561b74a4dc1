import QtQuick
import QtQuick.Controls.Material
import QtQuick.Pdf
import Quillory

// A PDF from its local copy, opened at page 1 fitted to the width; zoom
// from half to five times that with Ctrl+wheel, Ctrl+plus/minus, a pinch or
// the buttons. A spinner while it downloads.
Item {
    id: root
    property DocPreviewState preview
    readonly property bool failed: preview && (preview.pdfFailed || pdf.status === PdfDocument.Error)
    // Pixels per point that fit the first page into the width, beside the
    // viewer's scroll bar and a small margin.
    readonly property real fitScale: pdf.status === PdfDocument.Ready && pdf.pageCount > 0
                                     ? Math.max(0.05, (width - 24) / pdf.pagePointSize(0).width) : 1
    readonly property real minScale: fitScale * 0.5
    readonly property real maxScale: fitScale * 5
    readonly property alias view: view
    property bool fitted: false

    // The pages scroll under the app bar, never over it.
    clip: true

    function zoomTo(scale) {
        view.renderScale = Math.max(minScale, Math.min(maxScale, scale))
    }
    function zoomBy(factor) { zoomTo(view.renderScale * factor) }
    function fit() {
        if (pdf.status !== PdfDocument.Ready || width <= 0)
            return
        view.renderScale = fitScale
        view.goToPage(0)
        fitted = true
        Qt.callLater(centre)
    }
    // The viewer's page column is wider than the view by its scroll bar:
    // show the page in the middle rather than against the right edge.
    function centre() {
        for (let i = 0; i < view.children.length; ++i) {
            const child = view.children[i]
            if (child.columnWidthProvider !== undefined) {
                child.contentX = Math.max(0, (child.contentWidth - child.width) / 2)
                return
            }
        }
    }

    PdfDocument {
        id: pdf
        source: root.preview ? root.preview.pdfFile : ""
        onStatusChanged: if (pdf.status === PdfDocument.Ready && !root.fitted) Qt.callLater(root.fit)
    }
    onWidthChanged: if (!fitted) Qt.callLater(fit)
    // A page may still be drawing from the document on the loader thread.
    Component.onDestruction: PdfRetirement.retire(pdf)
    PdfMultiPageView {
        id: view
        objectName: "pdfView"
        anchors.fill: parent
        visible: pdf.status === PdfDocument.Ready
        document: pdf
        // The viewer's own pinch may step past the limits.
        onRenderScaleChanged: {
            if (root.fitted && (renderScale < root.minScale - 1e-6 || renderScale > root.maxScale + 1e-6))
                Qt.callLater(() => root.zoomTo(view.renderScale))
        }
    }
    WheelHandler {
        target: null
        acceptedModifiers: Qt.ControlModifier
        onWheel: event => root.zoomBy(event.angleDelta.y > 0 ? 1.15 : 1 / 1.15)
    }
    Shortcut {
        enabled: view.visible
        sequences: [StandardKey.ZoomIn, "Ctrl+="]
        onActivated: root.zoomBy(1.25)
    }
    Shortcut {
        enabled: view.visible
        sequences: [StandardKey.ZoomOut]
        onActivated: root.zoomBy(1 / 1.25)
    }
    Shortcut {
        enabled: view.visible
        sequence: "Ctrl+0"
        onActivated: root.fit()
    }

    Rectangle {
        objectName: "zoomBar"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        visible: view.visible
        width: zoomRow.implicitWidth + 8
        height: zoomRow.implicitHeight + 8
        radius: height / 2
        color: C.surface
        border.width: 1
        border.color: C.line
        Row {
            id: zoomRow
            anchors.centerIn: parent
            spacing: 2
            IconButton {
                objectName: "zoomOut"
                enabled: view.renderScale > root.minScale + 1e-6
                ToolTip.text: I18n.tr("zoom_out")
                ToolTip.visible: hovered
                Accessible.name: I18n.tr("zoom_out")
                contentItem: Icon { name: "zoom_out"; size: 22; color: parent.enabled ? C.onSurface : C.line }
                onClicked: root.zoomBy(1 / 1.25)
            }
            Label {
                objectName: "zoomLevel"
                anchors.verticalCenter: parent.verticalCenter
                width: 48
                horizontalAlignment: Text.AlignHCenter
                text: Math.round(100 * view.renderScale / root.fitScale) + " %"
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: C.onSurface
            }
            IconButton {
                objectName: "zoomIn"
                enabled: view.renderScale < root.maxScale - 1e-6
                ToolTip.text: I18n.tr("zoom_in")
                ToolTip.visible: hovered
                Accessible.name: I18n.tr("zoom_in")
                contentItem: Icon { name: "zoom_in"; size: 22; color: parent.enabled ? C.onSurface : C.line }
                onClicked: root.zoomBy(1.25)
            }
            IconButton {
                objectName: "zoomFit"
                ToolTip.text: I18n.tr("zoom_fit")
                ToolTip.visible: hovered
                Accessible.name: I18n.tr("zoom_fit")
                contentItem: Icon { name: "fit_screen"; size: 22; color: C.onSurface }
                onClicked: root.fit()
            }
        }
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
