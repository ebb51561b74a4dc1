import QtQuick
import QtQuick.Layouts
import Quillory

// A field for one or more e-mail addresses with up to five suggestions of
// known addresses under it; picking one completes the address being typed.
// `text` is the caller's: the field reads and writes it.
ColumnLayout {
    id: root
    property alias text: field.text
    readonly property alias suggester: suggester

    spacing: 6

    EmailSuggester {
        id: suggester
    }
    EmailField {
        id: field
        objectName: "emailField"
        Layout.fillWidth: true
        suggester: suggester
    }
    SuggestionBox {
        objectName: "suggestions"
        Layout.fillWidth: true
        rows: suggester.rows
        current: field.highlighted
        onPicked: index => field.pick(index)
    }
}
