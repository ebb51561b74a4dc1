import QtQuick
import Quillory

// An image centred in a zoomable, pannable area (0.8 to 6 times).
Flickable {
    id: root
    property DocPreviewState preview
    property real zoom: 1

    function zoomBy(factor) {
        zoom = Math.max(0.8, Math.min(6.0, zoom * factor))
    }

    clip: true
    contentWidth: Math.max(width, frame.width)
    contentHeight: Math.max(height, frame.height)
    boundsBehavior: Flickable.StopAtBounds

    Item {
        id: frame
        width: picture.fitWidth * root.zoom
        height: picture.fitHeight * root.zoom
        x: Math.max(0, (root.width - width) / 2)
        y: Math.max(0, (root.height - height) / 2)
        Image {
            id: picture
            objectName: "previewImage"
            readonly property real ratio: implicitWidth > 0 ? Math.min(root.width / implicitWidth, root.height / implicitHeight, 1) : 1
            readonly property real fitWidth: implicitWidth * ratio
            readonly property real fitHeight: implicitHeight * ratio
            anchors.fill: parent
            source: root.preview ? root.preview.address : ""
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            cache: false
        }
    }
    ZoomPinch {
        zoom: root.zoom
        from: 0.8
        to: 6.0
        onZoomTo: value => root.zoom = value
    }
    WheelHandler {
        onWheel: event => root.zoomBy(event.angleDelta.y > 0 ? 1.1 : 1 / 1.1)
    }
    Spinner {
        anchors.centerIn: parent
        visible: picture.status === Image.Loading
        size: 32
        stroke: 3
    }
    EmptyState {
        anchors.centerIn: parent
        width: Math.min(root.width - 48, 360)
        visible: picture.status === Image.Error
        icon: "broken_image"
        title: I18n.tr("view_unavailable")
    }
}
