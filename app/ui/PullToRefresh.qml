import QtQuick
import Quillory

// Pull-to-refresh for a Flickable (a ListView, a ScrollView's flickable):
// dragging the content down past `threshold` at its top and letting go runs
// `action`. `action` returns a Promise, a QCoro QmlTask or nothing; the
// indicator spins until it settles. Place it over the flickable, e.g.
//   PullToRefresh { flickable: list; action: () => state.reload() }
// F5 and Ctrl+R refresh too, since a mouse wheel cannot pull past the top.
Item {
    id: root
    property Flickable flickable
    property var action: null
    property real threshold: 72
    readonly property bool refreshing: runner.busy
    // How far the content is pulled down, 0 when not pulled.
    readonly property real pull: flickable ? Math.max(0, -flickable.verticalOvershoot) : 0
    property bool armed: false

    anchors.fill: flickable
    z: 10

    function refresh() {
        if (!runner.busy && typeof action === "function")
            runner.run(action)
    }

    AsyncRunner {
        id: runner
    }

    Connections {
        target: root.flickable
        function onDraggingChanged() {
            if (root.flickable.dragging)
                root.armed = false
            else if (root.armed)
                root.refresh()
        }
    }
    onPullChanged: {
        if (flickable && flickable.dragging && pull >= threshold)
            armed = true
    }

    Shortcut {
        sequences: [StandardKey.Refresh, "Ctrl+R"]
        enabled: root.visible && root.enabled
        onActivated: root.refresh()
    }

    // The indicator: a round surface chip sliding down from the top edge.
    Rectangle {
        id: chip
        readonly property real progress: root.refreshing ? 1 : Math.min(1, root.pull / root.threshold)
        width: 40
        height: 40
        radius: 20
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.refreshing ? 14 : Math.min(root.pull, root.threshold) * 0.6 - height
        visible: root.refreshing || root.pull > 0
        opacity: root.refreshing ? 1 : progress
        color: C.surface
        border.width: 1
        border.color: C.line
        Behavior on y {
            enabled: !root.flickable || !root.flickable.dragging
            NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
        }

        Spinner {
            anchors.centerIn: parent
            size: 22
            stroke: 2.5
            color: C.accent
        }
    }
}
