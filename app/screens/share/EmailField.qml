import QtQuick
import QtQuick.Controls
import Quillory

// The text field for e-mail addresses: hint "share_ph", no autocorrection,
// the e-mail keyboard; it tells its suggester of every change and focus.
TextField {
    id: root
    required property EmailSuggester suggester

    placeholderText: I18n.tr("share_ph")
    placeholderTextColor: C.muted
    color: C.onSurface
    selectionColor: C.accentSoft
    selectedTextColor: C.onSurface
    font.family: Theme.fontFamily
    font.pixelSize: 15
    inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
    leftPadding: 14
    rightPadding: 14
    topPadding: 10
    bottomPadding: 10
    background: Rectangle {
        implicitHeight: 44
        radius: 12
        color: C.surface
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? C.accent : C.line
    }

    // Writes a picked suggestion with the caret at its end.
    function pick(index) {
        text = suggester.pick(index)
        cursorPosition = text.length
        forceActiveFocus()
    }

    onTextChanged: suggester.typed(text)
    onActiveFocusChanged: {
        suggester.focused = activeFocus
        if (activeFocus)
            suggester.typed(text)
    }
}
