#pragma once

#include "push_messaging.h"
#include "qml_flow.h"
#include "settings_dialogs.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>
#include <optional>

namespace quillory::app {

class Api;
class AppLock;
class DesktopAudio;
class AppServices;
class I18n;
class Navigator;
class Push;

// State of the settings tab: the values it loads once when first shown, the
// captions of its rows and storage card, and each row's action. Results of
// awaited work are applied only while the tab exists.
class MoreTabState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // An item of the tab: the dialogs open over its window.
    Q_PROPERTY(QQuickItem *context READ context WRITE setContext NOTIFY contextChanged FINAL)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged FINAL)
    Q_PROPERTY(QString versionText READ versionText NOTIFY loadedChanged FINAL)
    Q_PROPERTY(QString profileInitial READ profileInitial NOTIFY userChanged FINAL)
    // name · email
    Q_PROPERTY(QString profileSubtitle READ profileSubtitle NOTIFY userChanged FINAL)
    Q_PROPERTY(bool showTeam READ showTeam NOTIFY userChanged FINAL)
    Q_PROPERTY(bool useSystem READ useSystem NOTIFY deskChanged FINAL)
    Q_PROPERTY(QString micSubtitle READ micSubtitle NOTIFY deskChanged FINAL)
    Q_PROPERTY(bool cueOn READ cueOn NOTIFY cueChanged FINAL)
    // The notifications row (phone builds only) and its subtitle.
    Q_PROPERTY(bool showNotifications READ showNotifications CONSTANT FINAL)
    Q_PROPERTY(QString notifSubtitle READ notifSubtitle NOTIFY notifChanged FINAL)
    Q_PROPERTY(bool hasStorage READ hasStorage NOTIFY storageChanged FINAL)
    Q_PROPERTY(double storageFraction READ storageFraction NOTIFY storageChanged FINAL)
    // Above 0.9: the bar is drawn in the live colour.
    Q_PROPERTY(bool storageLive READ storageLive NOTIFY storageChanged FINAL)
    Q_PROPERTY(QString storageUsedText READ storageUsedText NOTIFY storageChanged FINAL)
    Q_PROPERTY(QString sttText READ sttText NOTIFY storageChanged FINAL)
    // Empty: no retention notice.
    Q_PROPERTY(QString retentionText READ retentionText NOTIFY storageChanged FINAL)

public:
    // The tab's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit MoreTabState(QObject *parent = nullptr);
    explicit MoreTabState(AppServices &services, QObject *parent = nullptr);

    QQuickItem *context() const { return m_context; }
    void setContext(QQuickItem *context);
    // Tests: scripted answers instead of the kit's popups.
    void setDialogs(std::shared_ptr<SettingsDialogs> dialogs) { m_dialogs = std::move(dialogs); }

    bool loaded() const { return m_loaded; }
    QString versionText() const { return m_version; }
    QString profileInitial() const;
    QString profileSubtitle() const;
    bool showTeam() const;
    bool useSystem() const { return m_useSystem; }
    QString micSubtitle() const;
    std::optional<QString> savedMic() const { return m_mic; }
    bool cueOn() const { return m_cue; }
    bool showNotifications() const;
    QString notifSubtitle() const;
    bool hasStorage() const { return m_storage.has_value(); }
    double storageFraction() const;
    bool storageLive() const { return storageFraction() > 0.9; }
    QString storageUsedText() const;
    QString sttText() const;
    QString retentionText() const;

    // "1.0.0 (1)": the application version and the build number.
    static QString appVersionText();

    // The first showing loads; later calls do nothing.
    Q_INVOKABLE void shown();
    QCoro::Task<void> load();

    Q_INVOKABLE void setSystemSound(bool on);
    Q_INVOKABLE void setCue(bool on);
    // Opens one of the service's web pages ("support", "privacy", "terms").
    Q_INVOKABLE void openPage(const QString &page);
    Q_INVOKABLE void openSearch();
    Q_INVOKABLE void openTeam();

    Q_INVOKABLE QCoro::QmlTask pickMic() { return pickMicTask(); }
    Q_INVOKABLE QCoro::QmlTask pickLanguage() { return pickLanguageTask(); }
    Q_INVOKABLE QCoro::QmlTask editProfile() { return qmlFlowOnce(this, "profile", &MoreTabState::editProfileTask); }
    Q_INVOKABLE QCoro::QmlTask changePassword()
    {
        return qmlFlowOnce(this, "password", &MoreTabState::changePasswordTask);
    }
    Q_INVOKABLE QCoro::QmlTask notifTap() { return notifTapTask(); }
    Q_INVOKABLE QCoro::QmlTask logout() { return logoutTask(); }
    Q_INVOKABLE QCoro::QmlTask deleteAccount()
    {
        return qmlFlowOnce(this, "deleteAccount", &MoreTabState::deleteAccountTask);
    }

    QCoro::Task<void> pickMicTask();
    QCoro::Task<void> pickLanguageTask();
    QCoro::Task<void> editProfileTask();
    QCoro::Task<void> changePasswordTask();
    QCoro::Task<void> notifTapTask();
    QCoro::Task<void> logoutTask();
    QCoro::Task<void> deleteAccountTask();

signals:
    void contextChanged();
    void loadedChanged();
    void userChanged();
    void deskChanged();
    void cueChanged();
    void notifChanged();
    void storageChanged();

private:
    QCoro::Task<void> loadNotif();
    void loadDesk();
    QCoro::Task<void> loadStorage();
    SettingsDialogs &dialogs();

    Api &m_api;
    AppLock &m_appLock;
    DesktopAudio &m_audio;
    I18n &m_i18n;
    Navigator &m_nav;
    Push &m_push;
    QPointer<QQuickItem> m_context;
    std::shared_ptr<SettingsDialogs> m_dialogs;
    bool m_started = false;
    bool m_loaded = false;
    QString m_version;
    std::optional<QJsonObject> m_storage;
    bool m_useSystem = true;
    bool m_cue = true;
    std::optional<QString> m_mic;
    std::optional<PushPermission> m_notif;
};

} // namespace quillory::app
