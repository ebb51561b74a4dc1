import QtQuick

// Pinch zoom between `from` and `to`, as a factor of the zoom the pinch
// began at: Qt 6.4's PinchHandler tells no per-step factor.
PinchHandler {
    id: root
    property real zoom: 1
    property real from: 1
    property real to: 4
    property real startZoom: 1
    signal zoomTo(real value)

    target: null
    onActiveChanged: if (active) startZoom = zoom
    onActiveScaleChanged: if (active) zoomTo(Math.max(from, Math.min(to, startZoom * activeScale)))
}
