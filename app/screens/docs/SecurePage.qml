import QtQuick
import QtQuick.Controls.Material
import Quillory

// One page image of a view-only document, fitted to the width and zoomable
// from 1 to 4 times; never cached, so that pages do not reach the disk.
Item {
    id: root
    property alias source: picture.source
    property int number: 1
    property real zoom: 1

    implicitHeight: picture.status === Image.Ready ? flick.contentHeight / zoom
                    : picture.status === Image.Error ? 120 : 300
    height: implicitHeight
    clip: true

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width * root.zoom
        contentHeight: (picture.implicitWidth > 0 ? width * picture.implicitHeight / picture.implicitWidth : 0) * root.zoom
        interactive: root.zoom > 1
        boundsBehavior: Flickable.StopAtBounds
        Image {
            id: picture
            width: flick.contentWidth
            height: flick.contentHeight
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            cache: false
        }
        ZoomPinch {
            zoom: root.zoom
            from: 1
            to: 4
            onZoomTo: value => root.zoom = value
        }
    }
    Spinner {
        anchors.centerIn: parent
        visible: picture.status === Image.Loading
    }
    Label {
        anchors.centerIn: parent
        visible: picture.status === Image.Error
        text: I18n.tr("view_page_failed", {n: root.number})
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: C.muted
    }
}
