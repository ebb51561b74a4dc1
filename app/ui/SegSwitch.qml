import QtQuick
import Quillory

// A single choice as a segmented track. `options` holds {value, label, icon}
// objects or [value, label, icon] triples. It never changes its own
// selection: `changed(value)` fires for a tap on another segment and the
// caller sets `value`. A value that is no option shows the first segment.
SegTrack {
    id: root
    property var value
    property var options: []
    signal changed(var value)

    readonly property var values: (options || []).map(o => o.label !== undefined ? o.value : o[0])
    readonly property int selectedIndex: Math.max(0, Math.min(values.length - 1, values.indexOf(value)))

    choices: (options || []).map(o => o.label !== undefined ? {label: o.label, icon: o.icon || ""}
                                                           : {label: o[1], icon: o[2] || ""})
    position: selectedIndex
    current: selectedIndex
    Behavior on position {
        id: slide
        enabled: false
        NumberAnimation { duration: 260; easing.type: Easing.OutCubic }
    }
    Component.onCompleted: slide.enabled = true

    onTapped: index => {
        const v = root.values[index]
        if (v !== root.value)
            root.changed(v)
    }
}
