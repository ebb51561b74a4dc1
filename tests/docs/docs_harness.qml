import QtQuick
import QtQuick.Controls
import Quillory

// Screenshot harness: the app's navigator holding the files tab, with
// openers of the other document screens and the share sheet.
Rectangle {
    id: root
    width: 480
    height: 860
    color: C.scheme.background

    readonly property Item screen: nav.depth > 0 ? nav.get(nav.depth - 1) : null

    function open(file, props) {
        NavKey.pushPage("qrc:/qt/qml/Quillory/screens/" + file, props)
    }
    function back() { NavKey.popToFirst() }
    function share(eventId, name) { ShareEntry.showShareSheet(screen, eventId, name) }

    NavStack {
        id: nav
        anchors.fill: parent
        Component.onCompleted: {
            const c = Qt.createComponent("qrc:/qt/qml/Quillory/screens/files/FilesTab.qml")
            if (c.status !== Component.Ready)
                console.warn(c.errorString())
            nav.push(c)
        }
    }
    ToastArea {
        anchors.fill: parent
    }
}
