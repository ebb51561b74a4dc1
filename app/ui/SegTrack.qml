import QtQuick
import QtQuick.Controls.Material
import Quillory

// The segmented track behind SegTabs and SegSwitch. `position` is in segment
// units (1.5 = half way between the second and third); `choices` holds
// {label, icon} objects or [label, icon] pairs. Geometry comes from UiRules.
Rectangle {
    id: root
    property real position: 0
    property var choices: []
    signal tapped(int index)
    // The chosen segment, which the arrow keys step from.
    property int current: Math.round(position)

    property int lastIndex: -1
    readonly property real available: Math.max(0, width - 6)
    readonly property var labels: (choices || []).map(c => String(c.label !== undefined ? c.label : c[0]))
    readonly property var icons: (choices || []).map(c => (c.label !== undefined ? c.icon : c[1]) || "")
    readonly property var layout: UiRules.segLayout(labels.map(l => metrics.advanceWidth(l)),
                                                    icons.map(i => i !== ""), available)
    readonly property var thumb: UiRules.segThumb(layout, position)

    implicitHeight: 40
    implicitWidth: 240
    radius: 10
    color: C.sunk
    // Tab stops on the track as one control (a ring shows it); the arrow
    // keys then move the choice. Only the keyboard focuses it.
    activeFocusOnTab: true
    border.width: activeFocus ? 2 : 0
    border.color: C.scheme.primary
    Accessible.role: Accessible.PageTabList
    Keys.onLeftPressed: step(-1)
    Keys.onRightPressed: step(1)

    function step(by) {
        const next = current + by
        if (next >= 0 && next < labels.length)
            tapped(next)
    }

    FontMetrics {
        id: metrics
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.Bold
    }

    Flickable {
        id: strip
        anchors.fill: parent
        anchors.margins: 3
        clip: root.layout.scrolling
        contentWidth: root.layout.total
        contentHeight: height
        interactive: root.layout.scrolling
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds

        NumberAnimation {
            id: scrollTo
            target: strip
            property: "contentX"
            duration: 250
            easing.type: Easing.OutCubic
        }

        // Shadow of the thumb: black at 8 %, 1 point down, softened by a halo.
        Rectangle {
            x: root.thumb.x - 0.5
            y: 1
            width: root.thumb.width + 1
            height: strip.height + 0.5
            radius: 8.5
            color: Qt.rgba(0, 0, 0, 0.05)
        }
        Rectangle {
            x: root.thumb.x
            y: 1
            width: root.thumb.width
            height: strip.height
            radius: 8
            color: Qt.rgba(0, 0, 0, 0.08)
        }
        Rectangle {
            x: root.thumb.x
            width: root.thumb.width
            height: strip.height
            radius: 8
            color: C.surface
        }

        Repeater {
            model: root.labels.length
            delegate: Item {
                id: seg
                required property int index
                readonly property real t: UiRules.segEmphasis(root.position, index)
                x: root.layout.starts[index] || 0
                width: root.layout.widths[index] || 0
                height: strip.height

                Row {
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, seg.width - 12)
                    spacing: 5
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.icons[seg.index] !== ""
                        name: root.icons[seg.index]
                        size: 16
                        color: UiRules.blend(C.muted, C.accent, seg.t)
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, seg.width - 12 - (root.icons[seg.index] !== "" ? 21 : 0))
                        text: root.labels[seg.index]
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Math.round(500 + 200 * seg.t)
                        color: UiRules.blend(C.muted, C.onSurface, seg.t)
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.tapped(seg.index)
                }
            }
        }
    }

    function bringIntoView() {
        if (!layout.scrolling) {
            lastIndex = -1
            return
        }
        const i = UiRules.segIndex(layout, position)
        if (i === lastIndex)
            return
        lastIndex = i
        Qt.callLater(() => {
            if (!root.layout.scrolling)
                return
            scrollTo.stop()
            scrollTo.to = UiRules.segScrollTarget(root.layout, i, strip.width,
                                                  Math.max(0, strip.contentWidth - strip.width))
            scrollTo.start()
        })
    }
    // A new geometry (the track's width, the labels' fonts) may leave the
    // strip scrolled past its end, or scrolled when it no longer scrolls.
    function keepInBounds() {
        const most = layout.scrolling ? Math.max(0, strip.contentWidth - strip.width) : 0
        if (!layout.scrolling || strip.contentX > most || strip.contentX < 0) {
            scrollTo.stop()
            strip.contentX = Math.max(0, Math.min(most, strip.contentX))
        }
    }
    onPositionChanged: bringIntoView()
    onLayoutChanged: {
        keepInBounds()
        // The segments moved: bring the chosen one to the middle again.
        lastIndex = -1
        bringIntoView()
    }
    Connections {
        target: strip
        function onWidthChanged() { root.keepInBounds() }
    }
}
