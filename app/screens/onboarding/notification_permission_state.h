#pragma once

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>

namespace quillory::app {

class Api;
class AppServices;
class Navigator;
class Prefs;
class Push;

// State of NotificationPermissionScreen.qml (phone builds): asks for
// permission to send notifications at the end of onboarding, or from the
// settings tab. Either answer ends the screen.
class NotificationPermissionScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool fromSettings READ fromSettings WRITE setFromSettings NOTIFY fromSettingsChanged)

public:
    // The page's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit NotificationPermissionScreenState(QObject *parent = nullptr);
    explicit NotificationPermissionScreenState(AppServices &services, QObject *parent = nullptr);

    bool fromSettings() const { return m_fromSettings; }
    void setFromSettings(bool on);

    // Asks the system (and registers the device when granted), then done.
    Q_INVOKABLE QCoro::QmlTask enable();
    QCoro::Task<void> enableTask();
    Q_INVOKABLE void later();

signals:
    void fromSettingsChanged();
    // Opened from the settings tab: the view closes the screen.
    void closeRequested();

private:
    void done();

    Api &m_api;
    Navigator &m_nav;
    Prefs &m_prefs;
    Push &m_push;
    bool m_fromSettings = false;
};

} // namespace quillory::app
