import QtQuick
import QtQuick.Layouts
import Quillory

// Stand-in of the settings tab (it has no reload counter); it already
// carries the app-lock row.
TabStandin {
    id: root
    objectName: "MoreTab"
    icon: "settings"
    title: I18n.tr("nav_settings")

    AppButton {
        objectName: "appLockRow"
        Layout.fillWidth: true
        outlined: true
        iconName: "lock"
        text: I18n.tr("app_lock") + " · " + I18n.tr(AppLock.hasPin ? "app_lock_on" : "app_lock_hint")
        onClicked: AppLockEntry.open(root)
    }
}
