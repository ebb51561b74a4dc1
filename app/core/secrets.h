#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace quillory::app {

// Where secrets (the bearer token) live. Never a plain file: without a
// keyring the process keeps them in memory only.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // nullopt when there is no entry or it cannot be read.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // false when the value could not be stored.
    virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    // false when an existing entry could not be removed.
    virtual QCoro::Task<bool> remove(QString key) = 0;
    // Whether entries survive the process.
    virtual bool persistent() const = 0;

    // The system keyring when a Secret Service is reachable on the session
    // bus, else an in-memory store (with a warning).
    static std::unique_ptr<SecretStore> createDefault();
    static bool secretServiceReachable();
};

// The system keyring through QtKeychain, under the service name "Quillory".
class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Quillory"));
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;
    bool persistent() const override { return true; }

private:
    QString m_service;
};

// Secrets for the life of the process only.
class MemorySecretStore : public SecretStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;
    bool persistent() const override { return false; }

protected:
    QHash<QString, QString> m_values;
};

} // namespace quillory::app
