import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The account's storage figures: the share used as a bar (in the live
// colour above 0.9), the bytes and transcription minutes, the retention.
Card {
    id: root
    objectName: "storageCard"
    required property MoreTabState tabState

    Layout.fillWidth: true
    contentItem: ColumnLayout {
        spacing: 10
        Label {
            text: I18n.tr("storage")
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.bold: true
            color: C.onSurface
        }
        Rectangle {
            objectName: "storageBar"
            Layout.fillWidth: true
            implicitHeight: 8
            radius: 4
            color: C.sunk
            Rectangle {
                objectName: "storageFill"
                width: parent.width * root.tabState.storageFraction
                height: parent.height
                radius: 4
                color: root.tabState.storageLive ? C.live : C.accent
            }
        }
        Label {
            objectName: "storageUsed"
            Layout.fillWidth: true
            text: root.tabState.storageUsedText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: C.onSurface
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            text: root.tabState.sttText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: C.onSurface
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "retention"
            Layout.fillWidth: true
            visible: root.tabState.retentionText !== ""
            text: root.tabState.retentionText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: C.muted
            wrapMode: Text.Wrap
        }
    }
}
