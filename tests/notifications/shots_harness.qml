import QtQuick
import QtQuick.Controls
import Quillory

// Screenshot harness: the home tab (with its bell) inside the app's navigator.
Rectangle {
    id: root
    color: C.sunk
    readonly property Item home: nav.depth > 0 ? nav.get(0) : null

    function openSearch() { NavKey.pushPage("qrc:/qt/qml/Quillory/screens/search/SearchScreen.qml", {}) }

    NavStack {
        id: nav
        anchors.fill: parent
        Component.onCompleted: {
            const c = Qt.createComponent("qrc:/qt/qml/Quillory/screens/home/HomeTab.qml")
            if (c.status !== Component.Ready)
                console.warn(c.errorString())
            nav.push(c)
        }
    }
}
