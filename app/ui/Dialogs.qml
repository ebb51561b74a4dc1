pragma Singleton
import QtQuick
import Quillory

// QML entry points of the dialogs and pickers; each returns a Promise that
// settles when its overlay closes. The caller checks that its page is still
// shown before acting on the answer.
QtObject {
    id: root

    function windowRoot(context) {
        let item = context
        while (item && item.parent)
            item = item.parent
        return item
    }

    function open(file, context, props) {
        const component = Qt.createComponent(file)
        props.parent = windowRoot(context)
        props.dark = UiRules.isDark(context)
        const popup = component.createObject(props.parent, props)
        return new Promise(resolve => {
            popup.closedWith.connect(resolve)
            popup.open()
        })
    }

    // Resolves to true only when the confirming button was pressed.
    // opts: {text: body text, danger: red confirm button (default true)}
    function confirm(context, confirmLabel, title, opts) {
        const o = opts || {}
        return open("ConfirmDialog.qml", context, {
            confirmLabel: confirmLabel, title: title, text: o.text || "",
            danger: o.danger === undefined ? true : !!o.danger
        })
    }

    // options: [{value, label}] or [[value, label]]. Resolves to
    // {chosen: bool, value}; chosen is false when closed without a choice.
    function sheetPicker(context, options, title, current) {
        return open("SheetPicker.qml", context, {
            options: options, title: title, current: current, hasCurrent: current !== undefined
        })
    }

    // Lets the user choose the interface language; resolves when switched
    // (or dismissed).
    function pickUiLang(context) {
        const langs = ["th", "en", "zh", "ja", "de"]
        return sheetPicker(context, langs.map(l => ({value: l, label: I18n.tr("ui_" + l)})),
                           I18n.tr("app_language"), I18n.lang).then(picked => {
            if (picked.chosen)
                return UiRules.switchUiLang(picked.value)
        })
    }

    function toast(message, error) {
        Toast.show(message, !!error)
    }
}
