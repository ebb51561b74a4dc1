import QtQuick
import Quillory

// Text from the service, read-only and selectable, never read as markup.
TextEdit {
    textFormat: TextEdit.PlainText
    readOnly: true
    selectByMouse: true
    wrapMode: TextEdit.Wrap
    font.family: Theme.fontFamily
    font.pixelSize: 14
    color: C.onSurface
    selectionColor: C.accentSoft
    selectedTextColor: C.onSurface
}
