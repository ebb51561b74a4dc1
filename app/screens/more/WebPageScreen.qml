import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One of the service's web pages in the app's own browser view: the page's
// title, back (through the page's history, then out), "open in the browser"
// and close. The web engine starts only when such a page is first shown; where
// it may not run, the page says why and offers the browser.
Page {
    id: root
    objectName: "WebPageScreen"
    property url url
    property string fallbackTitle
    readonly property alias pageState: web
    readonly property Item view: body.item

    background: Rectangle { color: C.scheme.background }

    WebPageState {
        id: web
        url: root.url
        fallbackTitle: root.fallbackTitle
    }

    function goBack() {
        if (root.view && root.view.canGoBack)
            root.view.goBack()
        else
            NavKey.pop()
    }

    header: Item {
        implicitHeight: 60
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            spacing: 0
            IconButton {
                objectName: "back"
                ToolTip.text: I18n.tr("back")
                ToolTip.visible: hovered
                Accessible.name: I18n.tr("back")
                contentItem: Icon { name: "arrow_back"; size: 24; color: C.onSurface }
                onClicked: root.goBack()
            }
            Label {
                objectName: "webTitle"
                Layout.fillWidth: true
                text: web.title
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: C.onSurface
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            IconButton {
                objectName: "openInBrowser"
                ToolTip.text: I18n.tr("open_in_browser")
                ToolTip.visible: hovered
                Accessible.name: I18n.tr("open_in_browser")
                contentItem: Icon { name: "open_in_new"; size: 22; color: C.onSurface }
                onClicked: web.openInBrowser()
            }
            IconButton {
                objectName: "closePage"
                ToolTip.text: I18n.tr("close")
                ToolTip.visible: hovered
                Accessible.name: I18n.tr("close")
                contentItem: Icon { name: "close"; size: 24; color: C.onSurface }
                onClicked: NavKey.pop()
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: C.line
        }
    }

    Loader {
        id: body
        objectName: "webBody"
        anchors.fill: parent
        active: !web.blocked
        source: "WebPageView.qml"
        onLoaded: item.pageState = web
    }

    ProgressBar {
        objectName: "webLoading"
        anchors.top: parent.top
        width: parent.width
        visible: root.view !== null && root.view.loading === true
        indeterminate: true
    }

    EmptyState {
        objectName: "webUnavailable"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: web.blocked || web.failed
        icon: web.blocked ? "block" : "cloud_off"
        title: I18n.tr(web.blocked ? "web_blocked_title" : "web_failed_title")
        text: web.blocked ? I18n.tr("web_blocked_root") : ""
        action: AppButton {
            objectName: "openInBrowserButton"
            iconName: "open_in_new"
            text: I18n.tr("open_in_browser")
            onClicked: web.openInBrowser()
        }
    }
}
