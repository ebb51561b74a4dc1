#pragma once

#include "app_lifecycle.h"
#include "clock.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <functional>
#include <memory>
#include <optional>

namespace quillory::app {

class Biometrics;
class I18n;
class Prefs;

// Guards the signed-in app with a six-digit PIN: locks after a period
// without pointer input or on a return from the background, counts wrong
// PINs in the preferences (so closing or killing the program does not reset
// them) and makes the user wait after five in a row, longer each time.
// The PIN is kept only as a salted, iterated SHA-256 digest. This guards the
// screen against someone at the desk; a program running as the same user can
// read or edit the preference file.
class AppLock : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool locked READ locked NOTIFY changed)
    Q_PROPERTY(bool hasPin READ hasPin NOTIFY changed)
    Q_PROPERTY(bool bioEnabled READ bioEnabled NOTIFY changed)
    Q_PROPERTY(int autoLockMinutes READ autoLockMinutes NOTIFY changed)

public:
    static constexpr int kMaxTries = 5;

    // `prefs` keeps the PIN record, the settings and the counters; `i18n`
    // words the biometric prompts; `clock` drives the inactivity timer and the
    // lock-out. All three outlive the lock. `biometrics` is the platform's
    // (systemBiometrics() when null). Not default-constructible on purpose:
    // QML would then build a singleton of its own instead of calling create().
    AppLock(Prefs &prefs, I18n &i18n, Clock &clock, std::shared_ptr<Biometrics> biometrics, QObject *parent = nullptr);
    ~AppLock() override;

    // The QML singleton: the services' lock (defined beside the root).
    static AppLock *create(QQmlEngine *, QJSEngine *);

    bool locked() const { return m_locked; }
    bool hasPin() const { return m_storedPin.has_value(); }
    bool bioEnabled() const { return m_bioEnabled; }
    int autoLockMinutes() const { return m_autoLockMinutes; }
    bool bioPromptOpen() const { return m_bioPromptOpen; }
    bool idleTimerRunning() const { return m_idleTimer != 0; }

    // Loads the lock settings; a stored PIN is wiped first unless a user is
    // `signedIn`. Starts locked when a PIN remains, then follows `lifecycle`.
    QCoro::Task<void> init(bool signedIn, AppLifecycle *lifecycle = nullptr);
    // Drops PIN, biometrics and counters (the auto-lock delay stays); unlocks.
    QCoro::Task<void> clear();
    // Restarts the inactivity timer; every press, drag, wheel turn and key calls it.
    Q_INVOKABLE void touch();
    QCoro::Task<void> setPin(QString pin);
    // The counted check: refused without checking during a lock-out.
    QCoro::Task<bool> verify(QString pin);
    QCoro::Task<bool> unlockWithPin(QString pin);
    // Prompts only when biometrics are on, the app is locked and no
    // lock-out runs.
    QCoro::Task<void> unlockWithBio();
    QCoro::Task<bool> bioAvailable();
    // Switching on needs a successful prompt; false and no change without.
    QCoro::Task<bool> setBio(bool on);
    QCoro::Task<void> setAutolock(int minutes);

    // Wrong PINs in a row, read from the store on every call.
    int fails() const;
    int triesLeft() const;
    // Whole seconds of lock-out left, rounded up.
    int waitSec() const;

    // Run by the lock screen's forgotten-PIN action; installed by the root view.
    void setOnForgot(std::function<QCoro::Task<void>()> handler) { m_onForgot = std::move(handler); }
    QCoro::Task<void> forgot();

    // The PIN record's digest: SHA-256 applied 5000 times to the UTF-8 of
    // salt + ":" + pin, in Base64.
    static QString digest(const QString &pin, const QString &salt);

signals:
    // After every change of the PIN, biometrics, `locked` or the delay.
    void changed();

private:
    void onPaused();
    void onResumed();
    bool check(const QString &pin) const;
    void resetFails();
    void stopIdleTimer();
    QCoro::Task<bool> bioAuth(QString reason);

    Prefs &m_prefs;
    I18n &m_i18n;
    Clock *m_clock;
    std::shared_ptr<Biometrics> m_biometrics;
    bool m_hasPrefs = false;
    std::optional<QString> m_storedPin;
    bool m_bioEnabled = false;
    bool m_locked = false;
    int m_autoLockMinutes = 1;
    bool m_bioPromptOpen = false;
    // Monotonic milliseconds: a change of the wall clock neither locks nor unlocks.
    std::optional<qint64> m_pausedAt;
    Clock::TimerId m_idleTimer = 0;
    QPointer<AppLifecycle> m_lifecycle;
    std::function<QCoro::Task<void>()> m_onForgot;
};

} // namespace quillory::app
