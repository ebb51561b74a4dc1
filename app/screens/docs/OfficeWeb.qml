import QtQuick
import QtWebEngine
import Quillory

// An office document in the online viewer. Made only when such a document is
// shown, so that nothing of the web engine loads before; the profile keeps
// nothing on disk.
WebEngineView {
    id: root
    objectName: "officeView"
    property DocPreviewState preview

    profile: WebEngineProfile {
        offTheRecord: true
    }
    settings.javascriptEnabled: true
    onPreviewChanged: if (preview && url.toString() === "") url = preview.officeAddress
}
