#pragma once

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QString>
#include <QVariant>

namespace quillory::app {

class AppLock;
class AppServices;
class Navigator;

// State of AppLockSheet.qml, opened from the settings tab while a PIN is
// stored: change the PIN, biometrics on or off, the auto-lock delay, and
// switching the PIN off.
class AppLockSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // False until bioAvailable answered; the switch stays disabled until then.
    Q_PROPERTY(bool bioKnown READ bioKnown NOTIFY changed)
    Q_PROPERTY(bool bioAvailable READ bioAvailable NOTIFY changed)
    Q_PROPERTY(bool bioEnabled READ bioEnabled NOTIFY changed)
    Q_PROPERTY(int autoLockMinutes READ autoLockMinutes NOTIFY changed)
    Q_PROPERTY(QString autoLabel READ autoLabel NOTIFY changed)

public:
    // The page's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit AppLockSheetState(QObject *parent = nullptr);
    explicit AppLockSheetState(AppServices &services, QObject *parent = nullptr);

    bool bioKnown() const { return m_bioKnown; }
    bool bioAvailable() const { return m_bioAvailable; }
    bool bioEnabled() const;
    int autoLockMinutes() const;
    QString autoLabel() const;

    // Asks whether the device offers biometrics.
    Q_INVOKABLE QCoro::QmlTask load();
    QCoro::Task<void> loadTask();
    // Completes once the switch shows the outcome (a refused prompt leaves it off).
    Q_INVOKABLE QCoro::QmlTask setBio(bool on);
    // The choice sheet of delays; a choice is stored, dismissing changes nothing.
    Q_INVOKABLE QCoro::QmlTask pickAuto(QQuickItem *context);
    QCoro::Task<void> pickAutoTask(QQuickItem *context);

signals:
    void changed();

private:
    AppLock &m_lock;
    bool m_bioKnown = false;
    bool m_bioAvailable = false;
};

// The settings tab's app-lock row: without a PIN the setup flow ("pin_set_done"
// on success), with one the app-lock sheet. The sheet's PIN flows are pages,
// so the sheet closes for them: after a change ("saved") or a cancelled flow
// it opens again, after switching off it stays closed. True when the tab
// should redraw.
QCoro::Task<bool> openAppLock(AppLock &lock, Navigator &nav, QQuickItem *context);

// QML face of openAppLock for the settings tab, on the current services.
class AppLockEntry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QCoro::QmlTask open(QQuickItem *context);
};

} // namespace quillory::app
