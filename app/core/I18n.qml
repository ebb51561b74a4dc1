pragma Singleton
import QtQuick
import Quillory

// tr() reads `lang`, so every binding that calls it re-evaluates when the
// interface language changes, without rebuilding the screens.
QtObject {
    readonly property string lang: I18nBackend.lang
    readonly property var supported: I18nBackend.supported

    function tr(key, params) {
        void lang
        return I18nBackend.tr(key, params === undefined ? {} : params)
    }

    // Switches the interface language; does nothing for the current or an
    // unsupported code.
    function setLang(code) {
        I18nBackend.switchTo(code)
    }
}
