import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Phone builds: reads a link from a QR code, live from the camera or from a
// photo, and closes with that link.
Page {
    id: root
    objectName: "QrScanScreen"
    readonly property alias scanState: scan

    background: Rectangle { color: "black" }

    QrScanScreenState {
        id: scan
        onLinkFound: link => {
            if (NavKey.current === root)
                NavKey.pop(link)
        }
    }

    header: DocAppBar {
        title: I18n.tr("doc_scan_qr")
        tint: "white"
        IconButton {
            objectName: "torch"
            ToolTip.text: I18n.tr("torch")
            ToolTip.visible: hovered
            contentItem: Icon {
                name: scan.torchOn ? "flashlight_off" : "flashlight_on"
                size: 22
                color: "white"
            }
            onClicked: scan.toggleTorch()
        }
    }

    Item {
        id: preview
        objectName: "cameraPreview"
        anchors.fill: parent
        Component.onCompleted: scan.showPreview(preview)
    }

    Rectangle {
        objectName: "scanFrame"
        anchors.centerIn: parent
        width: 240
        height: 240
        radius: 12
        color: "transparent"
        border.width: 3
        border.color: "white"
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        spacing: 14
        Label {
            Layout.fillWidth: true
            text: I18n.tr("qr_hint")
            font.family: Theme.fontFamily
            font.pixelSize: 15
            color: "white"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 12
            AppButton {
                objectName: "takePhoto"
                iconName: "photo_camera"
                text: I18n.tr("qr_take_photo")
                onClicked: scan.takePhoto()
            }
            AppButton {
                objectName: "fromPhoto"
                outlined: true
                customTint: true
                tint: "white"
                iconName: "photo_library"
                text: I18n.tr("qr_from_photo")
                onClicked: scan.fromPhoto()
            }
        }
    }
}
