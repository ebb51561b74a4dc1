import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// A view-only document as the page images the service renders. The window
// is asked to stay out of screen captures while this screen exists.
Page {
    id: root
    objectName: "SecureDocScreen"
    property var document: ({})
    // Set when shown in the place of the preview.
    property DocPreviewState preview
    readonly property alias secureState: secure

    onPreviewChanged: if (preview) document = preview.document
    background: Rectangle { color: C.scheme.background }

    SecureDocState {
        id: secure
        document: root.document
    }

    header: ColumnLayout {
        spacing: 0
        DocAppBar {
            Layout.fillWidth: true
            title: root.document.name || ""
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: banner.implicitHeight + 16
            color: C.accentSoft
            RowLayout {
                id: banner
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 8
                Icon { name: "visibility"; outlined: true; size: 18; color: C.accent }
                Label {
                    Layout.fillWidth: true
                    text: I18n.tr("view_only_banner")
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: C.onSurface
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    EmptyState {
        objectName: "viewProblem"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        visible: secure.failed || secure.unsupported
        icon: "lock"
        title: I18n.tr(secure.unsupported ? "view_unsupported" : "view_unavailable")
        text: I18n.tr("view_only_note")
    }
    Spinner {
        anchors.centerIn: parent
        visible: !secure.failed && !secure.unsupported && secure.pageCount < 0
        size: 32
        stroke: 3
    }
    ListView {
        id: pages
        objectName: "pageList"
        anchors.fill: parent
        visible: !secure.failed && !secure.unsupported && secure.pageCount >= 0
        topMargin: 12
        bottomMargin: 12
        spacing: 10
        clip: true
        // No page is asked for unless the pages are shown.
        model: visible ? Math.max(0, secure.pageCount) : 0
        delegate: SecurePage {
            width: pages.width
            source: secure.pageUrl(index + 1)
            number: index + 1
        }
        ScrollBar.vertical: ScrollBar {}
    }
}
