import QtQuick
import QtQuick.Controls.Material
import Quillory

// A wrapping text input between `minLines` and `maxLines` high (scrolling
// beyond) whose typing stops at `maxLength`; a longer text that is set stays
// whole. `borderless` drops the frame (the rows of the bulk sheet).
Item {
    id: root
    property string text
    property string label
    property string placeholder
    property int minLines: 1
    property int maxLines: 4
    property int maxLength: 500
    property bool borderless: false
    property color textColor: C.onSurface
    readonly property alias input: area
    signal edited(string text)
    // The input's own text breaks a binding when a keystroke is refused.
    onTextChanged: if (area.text !== text) area.text = text

    readonly property real pads: area.topPadding + area.bottomPadding
    implicitHeight: Math.min(Math.max(area.implicitHeight, minLines * metrics.height + pads),
                             maxLines * metrics.height + pads)
    implicitWidth: 240

    FontMetrics {
        id: metrics
        font: area.font
    }

    // Outside the scrolling area, so that the floating label is not cut.
    FieldFrame {
        anchors.fill: parent
        visible: !root.borderless
        label: root.label
        focused: area.activeFocus
        floated: area.activeFocus || area.text !== "" || area.preeditText !== ""
        textStart: area.leftPadding
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        TextArea {
            id: area
            text: root.text
            wrapMode: TextArea.Wrap
            textFormat: TextEdit.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 15
            color: root.textColor
            selectionColor: C.accentSoft
            Material.accent: C.scheme.primary // the text cursor
            selectedTextColor: C.onSurface
            placeholderText: root.borderless || activeFocus ? root.placeholder : ""
            placeholderTextColor: C.muted
            leftPadding: root.borderless ? 0 : 14
            rightPadding: root.borderless ? 0 : 14
            topPadding: root.borderless ? 6 : 14
            bottomPadding: root.borderless ? 6 : 12
            topInset: 0
            bottomInset: 0
            background: null
            Accessible.name: root.label !== "" ? root.label : root.placeholder
            Keys.onTabPressed: event => { nextItemInFocusChain().forceActiveFocus(Qt.TabFocusReason) }
            Keys.onBacktabPressed: event => { nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason) }

            onTextChanged: {
                if (text === root.text)
                    return
                const kept = TaskRules.limitedEdit(root.text, text, root.maxLength)
                if (kept !== text) {
                    const pos = Math.max(0, cursorPosition - (text.length - kept.length))
                    text = kept
                    cursorPosition = Math.min(pos, kept.length)
                    return
                }
                root.text = kept
                root.edited(kept)
            }
        }
    }
}
