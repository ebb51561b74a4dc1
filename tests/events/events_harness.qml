import QtQuick
import QtQuick.Controls
import Quillory

// Test and screenshot harness: the events tab inside the app's navigator.
// Each open* function records how its Promise settled in `settled`/`result`.
Rectangle {
    id: root
    width: 480
    height: 860
    color: C.sunk

    property bool settled: false
    property var result: undefined
    readonly property Item screen: nav.depth > 0 ? nav.get(0) : null

    function track(promise) {
        settled = false
        result = undefined
        promise.then(value => { result = value; settled = true })
    }
    function openForm(options) { track(Events.showEventForm(screen, options)) }
    function openKindPicker(kind) { track(Events.showEventKindPicker(screen, kind)) }
    function openDatePicker(day) { track(Events.showEventDatePicker(screen, day)) }
    function openSessionForm(options) { track(Events.showSessionForm(screen, options)) }
    function openEvent(map) { track(Events.openEvent(screen, map)) }
    function setSegment(s) { screen.listState.segment = s }

    NavStack {
        id: nav
        anchors.fill: parent
        Component.onCompleted: {
            const c = Qt.createComponent("qrc:/qt/qml/Quillory/screens/events/EventsScreen.qml")
            if (c.status !== Component.Ready)
                console.warn(c.errorString())
            nav.push(c)
        }
    }
}
