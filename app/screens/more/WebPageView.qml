import QtQuick
import QtWebEngine
import Quillory

// The web view of WebPageScreen, in a file of its own so that nothing of the
// web engine loads before such a page is shown; the profile keeps nothing
// on disk.
WebEngineView {
    id: root
    objectName: "webView"
    property WebPageState pageState

    profile: WebEngineProfile {
        offTheRecord: true
    }
    onPageStateChanged: if (pageState && url.toString() === "") url = pageState.url
    onTitleChanged: if (pageState) pageState.pageTitle = title
    onLoadingChanged: request => {
        if (!pageState)
            return
        if (request.status === WebEngineView.LoadFailedStatus)
            pageState.failed = true
        else if (request.status === WebEngineView.LoadSucceededStatus)
            pageState.failed = false
    }
}
