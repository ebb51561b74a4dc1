import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The settings tab: account, desktop recording inputs, general settings,
// the team of an organisation owner, storage, about, sign-out and account
// deletion. Its values load once, when the tab is first shown.
Page {
    id: root
    objectName: "MoreTab"
    readonly property alias tabState: tab

    background: Rectangle { color: "transparent" }

    MoreTabState {
        id: tab
        context: root
    }
    onVisibleChanged: if (visible) tab.shown()
    Component.onCompleted: if (visible) tab.shown()

    header: Item {
        implicitHeight: 60
        Label {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: I18n.tr("nav_settings")
            font.family: Theme.fontFamily
            font.pixelSize: 22
            font.bold: true
            color: C.onSurface
        }
    }

    Flickable {
        id: scroller
        objectName: "settingsScroller"
        anchors.fill: parent
        contentHeight: body.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body
            x: 16
            width: scroller.width - 32
            spacing: 18

            SettingsGroup {
                title: I18n.tr("account")
                SettingsTile {
                    objectName: "profileRow"
                    divider: false
                    text: I18n.tr("profile")
                    subtitle: tab.profileSubtitle
                    elideSubtitle: true
                    iconName: "person"
                    onClicked: tab.editProfile()
                    Rectangle {
                        // The avatar stands in front of the chevron.
                        width: 36
                        height: 36
                        radius: 18
                        color: C.accentSoft
                        Label {
                            objectName: "avatar"
                            anchors.centerIn: parent
                            text: tab.profileInitial
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 16
                            font.bold: true
                            color: C.onSurface
                        }
                    }
                }
                SettingsTile {
                    objectName: "passwordRow"
                    text: I18n.tr("change_password")
                    iconName: "key"
                    onClicked: tab.changePassword()
                }
                SettingsTile {
                    objectName: "appLockRow"
                    text: I18n.tr("app_lock")
                    subtitle: I18n.tr(AppLock.hasPin ? "app_lock_on" : "app_lock_hint")
                    iconName: "lock"
                    onClicked: AppLockEntry.open(root)
                }
            }

            SettingsGroup {
                title: I18n.tr("desk_rec")
                SettingsTile {
                    objectName: "systemSoundRow"
                    divider: false
                    tappable: false
                    text: I18n.tr("desk_sys_audio")
                    subtitle: I18n.tr("desk_sys_audio_sub")
                    iconName: "volume_up"
                    Switch {
                        objectName: "systemSoundSwitch"
                        Material.accent: C.accent
                        checked: tab.useSystem
                        Accessible.name: I18n.tr("desk_sys_audio")
                        onToggled: {
                            tab.setSystemSound(checked)
                            checked = Qt.binding(() => tab.useSystem)
                        }
                    }
                }
                SettingsTile {
                    objectName: "micRow"
                    text: I18n.tr("desk_mic")
                    subtitle: tab.micSubtitle
                    iconName: "mic"
                    onClicked: tab.pickMic()
                }
            }

            SettingsGroup {
                title: I18n.tr("general")
                SettingsTile {
                    objectName: "notificationsRow"
                    visible: tab.showNotifications
                    divider: false
                    text: I18n.tr("notifications")
                    subtitle: tab.notifSubtitle
                    iconName: "notifications"
                    onClicked: tab.notifTap()
                }
                SettingsTile {
                    objectName: "cueRow"
                    divider: tab.showNotifications
                    tappable: false
                    text: I18n.tr("rec_announce")
                    subtitle: I18n.tr("rec_announce_sub")
                    iconName: "campaign"
                    Switch {
                        objectName: "cueSwitch"
                        Material.accent: C.accent
                        checked: tab.cueOn
                        Accessible.name: I18n.tr("rec_announce")
                        onToggled: {
                            tab.setCue(checked)
                            checked = Qt.binding(() => tab.cueOn)
                        }
                    }
                }
                SettingsTile {
                    objectName: "searchRow"
                    text: I18n.tr("search")
                    subtitle: I18n.tr("search_ph")
                    iconName: "search"
                    onClicked: tab.openSearch()
                }
                LanguageBlock {
                    tabState: tab
                }
                SettingsTile {
                    objectName: "teamRow"
                    visible: tab.showTeam
                    text: I18n.tr("team")
                    subtitle: I18n.tr("team_hint")
                    iconName: "group"
                    onClicked: tab.openTeam()
                }
            }

            StorageCard {
                visible: tab.hasStorage
                tabState: tab
            }

            SettingsGroup {
                title: I18n.tr("about")
                SettingsTile {
                    objectName: "versionRow"
                    divider: false
                    tappable: false
                    text: I18n.tr("app_name")
                    trailingText: tab.versionText !== "" ? I18n.tr("version", {v: tab.versionText}) : ""
                    iconName: "info"
                }
                SettingsTile {
                    objectName: "supportRow"
                    text: I18n.tr("nav_support")
                    iconName: "help"
                    onClicked: tab.openPage("support")
                }
                SettingsTile {
                    objectName: "privacyRow"
                    text: I18n.tr("privacy_policy")
                    iconName: "privacy_tip"
                    onClicked: tab.openPage("privacy")
                }
                SettingsTile {
                    objectName: "termsRow"
                    text: I18n.tr("terms_of_service")
                    iconName: "description"
                    onClicked: tab.openPage("terms")
                }
            }

            AsyncButton {
                objectName: "logoutButton"
                Layout.fillWidth: true
                text: I18n.tr("logout")
                iconName: "logout"
                color: C.live
                task: () => tab.logout()
            }
            AppButton {
                objectName: "deleteAccountButton"
                Layout.alignment: Qt.AlignHCenter
                flat: true
                tint: C.live
                customTint: true
                text: I18n.tr("delete_account")
                onClicked: tab.deleteAccount()
            }
        }
    }

    KeepFocusInView {
        flickable: scroller
    }
}
