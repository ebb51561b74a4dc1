#include "applock.h"

#include "api.h"
#include "prefs.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace quillory::app {
namespace {
const QString kPin = QStringLiteral("lock_pin");
const QString kBio = QStringLiteral("lock_bio");
const QString kAuto = QStringLiteral("lock_auto");
const QString kFails = QStringLiteral("lock_fails");
const QString kUntil = QStringLiteral("lock_until");
} // namespace

AppLock::AppLock(QObject *parent)
    : QObject(parent)
{
    m_idleTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] {
        if (m_storedPin && !m_locked) {
            m_locked = true;
            emit changed();
        }
    });
}

AppLock &AppLock::i()
{
    static AppLock *self = new AppLock();
    return *self;
}

AppLock *AppLock::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(&i(), QQmlEngine::CppOwnership);
    return &i();
}

QCoro::Task<void> AppLock::init()
{
    Prefs &prefs = Prefs::i();
    m_storedPin = prefs.has(kPin) ? std::optional<QString>(prefs.string(kPin)) : std::nullopt;
    m_bioEnabled = prefs.boolean(kBio, false);
    m_autoLockMinutes = int(prefs.integer(kAuto, 1));
    if (m_storedPin && !Api::i().signedIn())
        co_await clear();
    m_locked = m_storedPin.has_value();
    emit changed();
    touch();
}

QCoro::Task<void> AppLock::clear()
{
    m_idleTimer.stop();
    m_storedPin.reset();
    m_bioEnabled = false;
    m_locked = false;
    Prefs &prefs = Prefs::i();
    for (const QString &key : {kPin, kBio, kFails, kUntil})
        prefs.remove(key);
    emit changed();
    co_return;
}

void AppLock::touch()
{
    m_idleTimer.stop();
    if (m_storedPin && !m_locked && m_autoLockMinutes > 0)
        m_idleTimer.start(m_autoLockMinutes * m_minuteMs);
}

QString AppLock::digest(const QString &pin, const QString &salt)
{
    QByteArray bytes = (salt + QLatin1Char(':') + pin).toUtf8();
    for (int round = 0; round < 5000; ++round)
        bytes = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return QString::fromLatin1(bytes.toBase64());
}

QCoro::Task<void> AppLock::setPin(QString pin)
{
    QByteArray salt(16, Qt::Uninitialized);
    for (char &c : salt)
        c = char(QRandomGenerator::system()->bounded(256));
    const QString saltText = QString::fromLatin1(salt.toBase64());
    m_storedPin = saltText + QLatin1Char(':') + digest(pin, saltText);
    Prefs::i().set(kPin, *m_storedPin);
    Prefs::i().remove(kFails);
    Prefs::i().remove(kUntil);
    emit changed();
    touch();
    co_return;
}

QCoro::Task<bool> AppLock::verify(QString pin)
{
    if (!m_storedPin)
        co_return true;
    const qsizetype colon = m_storedPin->indexOf(QLatin1Char(':'));
    co_return digest(pin, m_storedPin->left(colon)) == m_storedPin->mid(colon + 1);
}

QCoro::Task<bool> AppLock::unlockWithPin(QString pin)
{
    if (!co_await verify(pin))
        co_return false;
    m_locked = false;
    emit changed();
    touch();
    co_return true;
}

QCoro::Task<void> AppLock::setAutolock(int minutes)
{
    m_autoLockMinutes = minutes;
    Prefs::i().set(kAuto, minutes);
    emit changed();
    touch();
    co_return;
}

QCoro::Task<void> AppLock::forgot()
{
    if (m_onForgot)
        co_await m_onForgot();
}

QCoro::QmlTask AppLock::unlockPin(const QString &pin)
{
    return unlockWithPin(pin);
}

QCoro::QmlTask AppLock::forgotPin()
{
    return forgot();
}

} // namespace quillory::app
