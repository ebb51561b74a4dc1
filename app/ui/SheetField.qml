import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Looks like a text field; shows the label of the option equal to `value`
// (the first option's when none is) and opens a sheet picker on a tap.
// `options` holds {value, label} objects or [value, label] pairs. A picked
// value fires `changed(value)`, also when it equals the current one.
Control {
    id: root
    property string label
    property var value
    property var options: []
    property string iconName
    // Show nothing (instead of the first option) while `value` is no option.
    property bool blankWhenNone: false
    signal changed(var value)

    readonly property var values: (options || []).map(o => o.label !== undefined ? o.value : o[0])
    readonly property var labels: (options || []).map(o => String(o.label !== undefined ? o.label : o[1]))
    readonly property string shownLabel: {
        const i = values.indexOf(value)
        // While `options` changes, values and labels may briefly differ in length.
        const label = labels.length === 0 || (i < 0 && blankWhenNone) ? "" : labels[i < 0 ? 0 : i]
        return label === undefined ? "" : label
    }

    implicitWidth: 240
    implicitHeight: 52
    leftPadding: 14 + (iconName !== "" ? 30 : 0)
    rightPadding: 8
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.ComboBox
    Accessible.name: label

    background: FieldFrame {
        label: root.label
        iconName: root.iconName
        floated: true
        focused: root.visualFocus || tap.pressed
    }

    contentItem: RowLayout {
        spacing: 4
        Label {
            Layout.fillWidth: true
            text: root.shownLabel
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 15
            color: C.onSurface
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Icon {
            name: "expand_more"
            size: 24
            color: C.muted
        }
    }

    // A MouseArea, not a tap handler: those see taps on an overlay above too.
    MouseArea {
        id: tap
        anchors.fill: parent
        onClicked: root.open()
    }
    Keys.onSpacePressed: open()
    Keys.onReturnPressed: open()

    function open() {
        Dialogs.sheetPicker(root, root.options, root.label, root.value).then(picked => {
            if (picked.chosen)
                root.changed(picked.value)
        })
    }
}
