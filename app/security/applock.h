#pragma once

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QTimer>

#include <functional>
#include <optional>

namespace quillory::app {

// Stand-in of the app lock until the security area brings the real one:
// the same names, a stored PIN digest, the inactivity timer, `locked`, the
// forgotten-PIN hook and clear(). No failure counting or biometrics yet.
class AppLock : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool locked READ locked NOTIFY changed)
    Q_PROPERTY(bool hasPin READ hasPin NOTIFY changed)
    Q_PROPERTY(bool bioEnabled READ bioEnabled NOTIFY changed)
    Q_PROPERTY(int autoLockMinutes READ autoLockMinutes NOTIFY changed)

public:
    static AppLock &i();
    static AppLock *create(QQmlEngine *, QJSEngine *);

    bool locked() const { return m_locked; }
    bool hasPin() const { return m_storedPin.has_value(); }
    bool bioEnabled() const { return m_bioEnabled; }
    int autoLockMinutes() const { return m_autoLockMinutes; }

    // Loads the lock settings; a stored PIN without a signed-in user is wiped
    // first. Starts locked when a PIN remains.
    QCoro::Task<void> init();
    // Drops PIN, biometrics and counters (the auto-lock delay stays); unlocks.
    QCoro::Task<void> clear();
    // Restarts the inactivity timer; every pointer press and drag calls it.
    Q_INVOKABLE void touch();
    QCoro::Task<void> setPin(QString pin);
    QCoro::Task<bool> verify(QString pin);
    QCoro::Task<bool> unlockWithPin(QString pin);
    QCoro::Task<void> setAutolock(int minutes);

    // Run by the lock screen's forgotten-PIN action; installed by the root view.
    void setOnForgot(std::function<QCoro::Task<void>()> handler) { m_onForgot = std::move(handler); }
    QCoro::Task<void> forgot();

    // QML forms of the above.
    Q_INVOKABLE QCoro::QmlTask unlockPin(const QString &pin);
    Q_INVOKABLE QCoro::QmlTask forgotPin();

    // The inactivity timer (tests shorten it).
    QTimer *idleTimer() { return &m_idleTimer; }
    void setMinuteMs(int ms) { m_minuteMs = ms; }

signals:
    // After every change of the PIN, biometrics, `locked` or the delay.
    void changed();

private:
    explicit AppLock(QObject *parent = nullptr);
    static QString digest(const QString &pin, const QString &salt);

    std::optional<QString> m_storedPin;
    bool m_bioEnabled = false;
    bool m_locked = false;
    int m_autoLockMinutes = 1;
    int m_minuteMs = 60 * 1000;
    QTimer m_idleTimer;
    std::function<QCoro::Task<void>()> m_onForgot;
};

} // namespace quillory::app
