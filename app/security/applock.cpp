/*
 * Holds the app lock. init() loads the salted PIN record, the biometric flag and the auto-lock
 * delay from Prefs, while the failure count and lock-out deadline are read from Prefs on each call
 * so they survive restarts. Each setter writes Prefs and forces a sync before emitting changed.
 * touch() restarts a single-shot idle timer that locks after autoLockMinutes, and the lifecycle's
 * pause and resume lock when the app stayed that long in the background. verify() counts wrong
 * PINs and sets a growing lock-out once kMaxTries is reached; unlockWithPin and unlockWithBio
 * clear m_locked and restart the idle timer.
 */
#include "applock.h"

#include "app_log.h"
#include "biometrics.h"
#include "i18n.h"
#include "prefs.h"

#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QRandomGenerator>

namespace quillory::app {
namespace {
const QString kPin = QStringLiteral("lock_pin");
const QString kBio = QStringLiteral("lock_bio");
const QString kAuto = QStringLiteral("lock_auto");
const QString kFails = QStringLiteral("lock_fails");
const QString kUntil = QStringLiteral("lock_until");

// Every byte is compared, so the time taken tells nothing about where two
// digests differ.
bool sameText(const QByteArray &a, const QByteArray &b)
{
    // The length difference seeds diff, so a digest that is a prefix of the other never compares
    // equal.
    unsigned diff = unsigned(a.size() ^ b.size());
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype k = 0; k < n; ++k)
        diff |= unsigned(uchar(a.at(k)) ^ uchar(b.at(k)));
    return diff == 0;
}

// Counter writes must reach the disk before the caller learns the result,
// or killing the program right after a wrong PIN would undo the count.
void syncLockState(Prefs &prefs)
{
    if (!prefs.sync())
        qCWarning(lcLock) << "the lock state may not survive a restart";
}
} // namespace

AppLock::AppLock(Prefs &prefs, I18n &i18n, Clock &clock, std::shared_ptr<Biometrics> biometrics, QObject *parent)
    : QObject(parent)
    , m_prefs(prefs)
    , m_i18n(i18n)
    , m_clock(&clock)
    , m_biometrics(biometrics ? std::move(biometrics) : systemBiometrics())
{
}

AppLock::~AppLock()
{
    stopIdleTimer();
}

QCoro::Task<void> AppLock::init(bool signedIn, AppLifecycle *lifecycle)
{
    // fails() and waitSec() read the store only once this is set; before that they report zero.
    m_hasPrefs = true;
    Prefs &prefs = m_prefs;
    // The record has the form salt:digest, as setPin() writes it.
    m_storedPin = prefs.has(kPin) ? std::optional<QString>(prefs.string(kPin)) : std::nullopt;
    m_bioEnabled = prefs.boolean(kBio, false);
    m_autoLockMinutes = int(prefs.integer(kAuto, 1));
    // A PIN left from a signed-out session is wiped, so the app starts unlocked.
    if (m_storedPin && !signedIn)
        co_await clear();
    m_locked = m_storedPin.has_value();
    emit changed();
    // A repeated init drops the previous lifecycle's connections before following the new one.
    if (m_lifecycle)
        disconnect(m_lifecycle, nullptr, this, nullptr);
    m_lifecycle = lifecycle;
    if (m_lifecycle) {
        connect(m_lifecycle, &AppLifecycle::paused, this, &AppLock::onPaused);
        connect(m_lifecycle, &AppLifecycle::resumed, this, &AppLock::onResumed);
    }
    touch();
}

QCoro::Task<void> AppLock::clear()
{
    stopIdleTimer();
    m_storedPin.reset();
    m_bioEnabled = false;
    m_locked = false;
    m_hasPrefs = true;
    Prefs &prefs = m_prefs;
    for (const QString &key : {kPin, kBio, kFails, kUntil})
        prefs.remove(key);
    syncLockState(m_prefs);
    emit changed();
    co_return;
}

void AppLock::stopIdleTimer()
{
    m_clock->cancel(m_idleTimer);
    m_idleTimer = 0;
}

void AppLock::touch()
{
    stopIdleTimer();
    // No timer without a PIN, while already locked, or when the delay is zero or less.
    if (!m_storedPin || m_locked || m_autoLockMinutes <= 0)
        return;
    // Minutes to milliseconds in 64 bits: 5 minutes gives 300000 ms.
    m_idleTimer = m_clock->singleShot(qint64(m_autoLockMinutes) * 60 * 1000, this, [this] {
        m_idleTimer = 0;
        // Rechecks the state when it fires; a PIN cleared or an app already locked meanwhile
        // changes nothing.
        if (m_storedPin && !m_locked) {
            m_locked = true;
            emit changed();
        }
    });
}

QString AppLock::digest(const QString &pin, const QString &salt)
{
    QByteArray bytes = (salt + QLatin1Char(':') + pin).toUtf8();
    for (int round = 0; round < 5000; ++round)
        bytes = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return QString::fromLatin1(bytes.toBase64());
}

bool AppLock::check(const QString &pin) const
{
    // Without a PIN any entry matches.
    if (!m_storedPin)
        return true;
    const qsizetype colon = m_storedPin->indexOf(QLatin1Char(':'));
    // A record without a colon matches nothing.
    if (colon < 0)
        return false;
    const QString salt = m_storedPin->left(colon);
    // Recomputes the digest with the stored salt and compares it with the part after the colon.
    return sameText(digest(pin, salt).toLatin1(), m_storedPin->mid(colon + 1).toLatin1());
}

void AppLock::resetFails()
{
    Prefs &prefs = m_prefs;
    prefs.remove(kFails);
    prefs.remove(kUntil);
}

QCoro::Task<void> AppLock::setPin(QString pin)
{
    // 16 random bytes from the system generator become a 24-character Base64 salt, which never
    // contains the colon check() splits on.
    QByteArray salt(16, Qt::Uninitialized);
    for (char &c : salt)
        c = char(QRandomGenerator::system()->bounded(256));
    const QString saltText = QString::fromLatin1(salt.toBase64());
    m_storedPin = saltText + QLatin1Char(':') + digest(pin, saltText);
    m_hasPrefs = true;
    m_prefs.set(kPin, *m_storedPin);
    // A new PIN starts with no counted failures and no lock-out.
    resetFails();
    syncLockState(m_prefs);
    emit changed();
    touch();
    co_return;
}

int AppLock::fails() const
{
    // A negative stored count reads as zero.
    return m_hasPrefs ? int(std::max<qint64>(0, m_prefs.integer(kFails, 0))) : 0;
}

int AppLock::triesLeft() const
{
    return std::max(0, kMaxTries - fails());
}

int AppLock::waitSec() const
{
    if (!m_hasPrefs)
        return 0;
    // The deadline is wall-clock milliseconds; 1500 ms left rounds up to (1500 + 999) / 1000 = 2
    // s.
    const qint64 left = m_prefs.integer(kUntil, 0) - m_clock->wallMs();
    if (left < 1)
        return 0;
    return int((left + 999) / 1000);
}

QCoro::Task<bool> AppLock::verify(QString pin)
{
    // During a lock-out the PIN is not checked, so the count does not grow.
    if (waitSec() > 0)
        co_return false;
    m_hasPrefs = true;
    if (check(pin)) {
        resetFails();
        syncLockState(m_prefs);
        co_return true;
    }
    // The count is stored before any lock-out, so a closed app still remembers it.
    const int n = fails() + 1;
    m_prefs.set(kFails, n);
    if (n >= kMaxTries) {
        // The lock-out doubles from 30 s with each failure past the limit and caps at 300 s: the
        // 5th gives 30, the 6th 60, the 7th 120, the 8th 240, the 9th and later 300.
        const int wait = std::min(30 << std::min(n - kMaxTries, 4), 300);
        m_prefs.set(kUntil, m_clock->wallMs() + qint64(wait) * 1000);
    }
    syncLockState(m_prefs);
    co_return false;
}

QCoro::Task<bool> AppLock::unlockWithPin(QString pin)
{
    // Only a PIN accepted by the counted check unlocks.
    const bool right = co_await verify(pin);
    if (!right)
        co_return false;
    m_locked = false;
    emit changed();
    touch();
    co_return true;
}

QCoro::Task<bool> AppLock::bioAuth(QString reason)
{
    // onPaused() and onResumed() do nothing while this is set; a prompt that throws counts as a
    // refusal.
    m_bioPromptOpen = true;
    bool ok = false;
    try {
        ok = co_await m_biometrics->authenticate(reason);
    } catch (const std::exception &e) {
        qCInfo(lcLock) << "the biometric prompt failed:" << e.what();
    }
    m_bioPromptOpen = false;
    co_return ok;
}

QCoro::Task<void> AppLock::unlockWithBio()
{
    if (!m_bioEnabled || !m_locked || waitSec() != 0)
        co_return;
    const bool ok = co_await bioAuth(m_i18n.t(QStringLiteral("app_lock_reason")));
    // The PIN may have unlocked the app while the prompt was open; then nothing changes.
    if (!ok || !m_locked)
        co_return;
    m_locked = false;
    emit changed();
    touch();
}

QCoro::Task<bool> AppLock::bioAvailable()
{
    try {
        const bool available = co_await m_biometrics->available();
        co_return available;
    } catch (const std::exception &e) {
        qCInfo(lcLock) << "asking for biometrics failed:" << e.what();
    }
    co_return false;
}

QCoro::Task<bool> AppLock::setBio(bool on)
{
    // Switching off needs no prompt.
    if (on) {
        const bool ok = co_await bioAuth(m_i18n.t(QStringLiteral("app_lock_enable_reason")));
        if (!ok)
            co_return false;
    }
    m_bioEnabled = on;
    m_hasPrefs = true;
    m_prefs.set(kBio, on);
    syncLockState(m_prefs);
    emit changed();
    co_return true;
}

QCoro::Task<void> AppLock::setAutolock(int minutes)
{
    // A delay of zero or less stops the idle timer through touch().
    m_autoLockMinutes = minutes;
    m_hasPrefs = true;
    m_prefs.set(kAuto, minutes);
    syncLockState(m_prefs);
    emit changed();
    touch();
    co_return;
}

void AppLock::onPaused()
{
    if (!m_storedPin || m_bioPromptOpen)
        return;
    // Only the first pause counts until a resume clears it.
    if (!m_pausedAt)
        m_pausedAt = m_clock->monotonicMs();
}

void AppLock::onResumed()
{
    if (!m_storedPin || m_bioPromptOpen)
        return;
    const std::optional<qint64> since = std::exchange(m_pausedAt, std::nullopt);
    // Background time is compared in whole seconds: with a 1-minute delay, 59.9 s away gives 59
    // and stays unlocked, while 60 s locks.
    if (since && !m_locked && (m_clock->monotonicMs() - *since) / 1000 >= qint64(m_autoLockMinutes) * 60) {
        m_locked = true;
        stopIdleTimer();
        emit changed();
        return;
    }
    // Otherwise the idle timer restarts from the resume.
    touch();
}

QCoro::Task<void> AppLock::forgot()
{
    if (!m_onForgot)
        co_return;
    // A copy runs, so a handler that replaces m_onForgot does not destroy the function while it
    // runs.
    const auto handler = m_onForgot;
    QCoro::Task<void> task = handler();
    co_await std::move(task);
}

} // namespace quillory::app
