import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Processing bar with its caption. `barHeight` is the bar's thickness.
ColumnLayout {
    id: root
    property string status
    property real progress: 0
    property real barHeight: 6
    property bool showLabel: true
    readonly property bool indeterminate: UiRules.jobIndeterminate(status, progress)
    readonly property real value: UiRules.jobValue(progress)

    spacing: 6

    Label {
        Layout.fillWidth: true
        visible: root.showLabel
        text: void I18n.lang, UiRules.jobLabel(root.status, root.progress)
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: C.onSurface
        elide: Text.ElideRight
    }

    Rectangle {
        id: track
        Layout.fillWidth: true
        implicitHeight: root.barHeight
        radius: height / 2
        color: C.scheme.progressTrack
        clip: true

        Rectangle {
            id: fill
            property real shown: root.value
            visible: !root.indeterminate
            width: track.width * shown
            height: parent.height
            radius: height / 2
            color: C.scheme.primary
            Behavior on shown {
                id: grow
                enabled: false
                NumberAnimation { duration: 600; easing.type: Easing.Linear }
            }
            Component.onCompleted: grow.enabled = true
        }

        Rectangle {
            id: runner
            visible: root.indeterminate
            width: track.width * 0.35
            height: parent.height
            radius: height / 2
            color: C.scheme.primary
            NumberAnimation on x {
                running: root.indeterminate && root.visible
                from: -runner.width
                to: track.width
                duration: 1400
                loops: Animation.Infinite
                easing.type: Easing.InOutCubic
            }
        }
    }
}
