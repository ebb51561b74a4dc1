import QtQuick
import QtQuick.Controls.Material
import Quillory

// The text field for e-mail addresses: hint "share_ph", no autocorrection,
// the e-mail keyboard; it tells its suggester of every change and focus.
// Down and Up move through the suggestions shown (`highlighted`, -1 for
// none) while the caret stays here; Enter picks the highlighted one.
TextField {
    id: root
    required property EmailSuggester suggester
    property int highlighted: -1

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

    Connections {
        target: root.suggester
        function onRowsChanged() {
            root.highlighted = -1
        }
    }
    Keys.onPressed: event => {
        const count = suggester.rows.length
        if (count === 0 || event.modifiers !== Qt.NoModifier && event.modifiers !== Qt.KeypadModifier)
            return
        if (event.key === Qt.Key_Down) {
            highlighted = (highlighted + 1) % count
            event.accepted = true
        } else if (event.key === Qt.Key_Up) {
            highlighted = highlighted <= 0 ? count - 1 : highlighted - 1
            event.accepted = true
        } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && highlighted >= 0) {
            pick(highlighted)
            event.accepted = true
        }
    }

    onTextChanged: suggester.typed(text)
    onActiveFocusChanged: {
        suggester.focused = activeFocus
        if (activeFocus)
            suggester.typed(text)
    }
}
