/*
 * Keeps secrets either in the system keyring through QtKeychain or in a process-local hash.
 * createDefault() chooses the keyring only when a Secret Service is running or activatable on the
 * session bus. Each keychain call creates a job, has run() start it and suspend until its finished
 * signal, and then maps the job's error to the interface's result. JobPtr owns every job and
 * releases it when the coroutine leaves its scope. The memory store answers at once and loses
 * everything when the process ends.
 */
#include "secrets.h"

#include "app_log.h"

#include <QCoro/QCoroSignal>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLoggingCategory>

#include <qt6keychain/keychain.h>

namespace quillory::app {

namespace {
const QString kSecretService = QStringLiteral("org.freedesktop.secrets");

// deleteLater defers deletion to the event loop, so the job is not destroyed while it may still be
// inside its own finished emission.
struct JobDeleter {
    void operator()(QKeychain::Job *job) const { job->deleteLater(); }
};
template <typename J> using JobPtr = std::unique_ptr<J, JobDeleter>;

// Starts the job and waits for its end.
template <typename J> QCoro::Task<void> run(J *job)
{
    // Auto-delete is off because JobPtr owns the job; the insecure fallback is off so that
    // QtKeychain never falls back to a plain file.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
}
} // namespace

bool SecretStore::secretServiceReachable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (bus.interface()->isServiceRegistered(kSecretService).value())
        return true;
    // A service that is not running but can be activated counts, since the bus can start it on
    // demand.
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(kSecretService);
}

std::unique_ptr<SecretStore> SecretStore::createDefault()
{
    if (secretServiceReachable())
        return std::make_unique<KeychainSecretStore>();
    qCWarning(lcSecrets) << "no Secret Service on the session bus: the sign-in is kept in memory only";
    return std::make_unique<MemorySecretStore>();
}

KeychainSecretStore::KeychainSecretStore(QString service)
    : m_service(std::move(service))
{
}

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key)
{
    JobPtr<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(m_service));
    job->setKey(key);
    co_await run(job.get());
    // A missing entry gives nullopt silently; any other error is logged first.
    if (job->error() == QKeychain::NoError)
        co_return job->textData();
    if (job->error() != QKeychain::EntryNotFound)
        qCWarning(lcSecrets) << "keyring read failed:" << job->errorString();
    co_return std::nullopt;
}

QCoro::Task<bool> KeychainSecretStore::write(QString key, QString value)
{
    JobPtr<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(m_service));
    job->setKey(key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() == QKeychain::NoError)
        co_return true;
    qCWarning(lcSecrets) << "keyring write failed:" << job->errorString();
    co_return false;
}

QCoro::Task<bool> KeychainSecretStore::remove(QString key)
{
    JobPtr<QKeychain::DeletePasswordJob> job(new QKeychain::DeletePasswordJob(m_service));
    job->setKey(key);
    co_await run(job.get());
    // Removing an entry that does not exist counts as success.
    if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)
        co_return true;
    qCWarning(lcSecrets) << "keyring removal failed:" << job->errorString();
    co_return false;
}

QCoro::Task<std::optional<QString>> MemorySecretStore::read(QString key)
{
    // Checked first, so an absent key gives nullopt while a stored empty string comes back as a
    // value.
    if (!m_values.contains(key))
        co_return std::nullopt;
    co_return m_values.value(key);
}

QCoro::Task<bool> MemorySecretStore::write(QString key, QString value)
{
    m_values.insert(key, value);
    co_return true;
}

QCoro::Task<bool> MemorySecretStore::remove(QString key)
{
    m_values.remove(key);
    co_return true;
}

} // namespace quillory::app
