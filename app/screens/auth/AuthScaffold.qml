import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The frame of the registration, reset and pending screens: an app bar with
// the back button only, then a centred column at most 420 wide that scrolls:
// the title, the subtitle when set, and the page's own items.
Page {
    id: root
    // `title` is the page's own.
    property string subtitle
    default property alias content: column.data

    background: Rectangle { color: C.scheme.pageBackground }

    header: ToolBar {
        background: Rectangle { color: C.scheme.pageBackground }
        IconButton {
            objectName: "back"
            width: 48
            height: 48
            Accessible.name: I18n.tr("auth_back")
            contentItem: Icon {
                name: "arrow_back"
                size: 24
                color: C.onSurface
            }
            onClicked: NavKey.pop()
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 56
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        ColumnLayout {
            id: column
            width: Math.min(420, flick.width - 48)
            x: (flick.width - width) / 2
            y: 8
            spacing: 14

            Label {
                Layout.fillWidth: true
                text: root.title
                font.family: Theme.fontFamily
                font.pixelSize: 26
                font.bold: true
                color: C.onSurface
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                Layout.topMargin: -6
                Layout.bottomMargin: 8
                visible: root.subtitle !== ""
                text: root.subtitle
                textFormat: Text.PlainText // carries the typed e-mail
                font.family: Theme.fontFamily
                font.pixelSize: 15
                color: C.muted
                wrapMode: Text.Wrap
                lineHeight: 1.15 // about 1.5 times the font size
            }
        }
    }

    KeepFocusInView {
        flickable: flick
    }
}
