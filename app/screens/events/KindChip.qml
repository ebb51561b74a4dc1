import QtQuick
import Quillory

// The kind pill of an event: the kind's icon and name in its palette.
EventChip {
    id: root
    property string kind: "EVENT"
    readonly property string shownKind: kind !== "" ? kind : "EVENT"
    readonly property string palette: EventRules.kindPalette(shownKind)

    icon: EventRules.kindIcon(shownKind)
    text: I18n.tr("kind_" + shownKind)
    fg: palette === "info" ? C.info
        : palette === "interview" ? (C.dark ? "#B69AF0" : "#6A3FC2")
        : C.accent
    bg: palette === "info" ? C.infoSoft
        : palette === "interview" ? (C.dark ? "#2A2142" : "#ECE5FA")
        : C.accentSoft
}
