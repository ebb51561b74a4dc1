import QtQuick
import QtQuick.Controls
import Quillory

// Screenshot harness: the settings tab as the first page of the app's
// navigator.
Rectangle {
    id: root
    width: 480
    height: 760
    color: C.scheme.surface
    readonly property Item screen: nav.depth > 0 ? nav.get(0) : null

    NavStack {
        id: nav
        anchors.fill: parent
        Component.onCompleted: {
            const c = Qt.createComponent("qrc:/qt/qml/Quillory/screens/more/MoreTab.qml")
            if (c.status !== Component.Ready)
                console.warn(c.errorString())
            nav.push(c)
        }
    }
}
