import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Shown while the browser sign-in waits for its callback, with the way out.
Pane {
    id: root
    signal cancel()

    padding: 12
    leftPadding: 14
    rightPadding: 6
    background: Rectangle {
        radius: 12
        color: C.infoSoft
    }

    contentItem: RowLayout {
        spacing: 10
        Spinner {
            size: 18
            stroke: 2
            color: C.info
        }
        Label {
            Layout.fillWidth: true
            text: I18n.tr("login_browser_waiting")
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: C.info
            wrapMode: Text.Wrap
        }
        LinkButton {
            objectName: "cancelBrowser"
            tint: C.info
            text: I18n.tr("login_browser_cancel")
            onClicked: root.cancel()
        }
    }
}
