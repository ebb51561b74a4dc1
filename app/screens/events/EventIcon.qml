import QtQuick
import Quillory

// An icon named as the events area names them (kindIcon, the card chips):
// a Material icon name, with the suffix "_outlined" for the outlined style.
Icon {
    property string icon
    readonly property bool outlinedName: icon.endsWith("_outlined")
    name: outlinedName ? icon.slice(0, -"_outlined".length) : icon
    outlined: outlinedName
}
