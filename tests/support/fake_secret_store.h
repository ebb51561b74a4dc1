#pragma once

#include "core/secrets.h"

#include <QHash>
#include <QStringList>

#include <memory>

namespace quillory::test {

// A secret store for tests: its entries live in a shared state the test keeps
// (so a "restart" with a new Api sees them), it logs every call, and it can be
// told to fail.
class FakeSecretStore : public app::SecretStore {
public:
    struct State {
        QHash<QString, QString> values;
        QStringList calls; // "read token", "write token", "remove token"
        bool failWrites = false;
        bool failReads = false;
    };

    explicit FakeSecretStore(std::shared_ptr<State> state = std::make_shared<State>())
        : m_state(std::move(state))
    {
    }
    std::shared_ptr<State> state() const { return m_state; }

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        m_state->calls << QStringLiteral("read ") + key;
        if (m_state->failReads || !m_state->values.contains(key))
            co_return std::nullopt;
        co_return m_state->values.value(key);
    }
    QCoro::Task<bool> write(QString key, QString value) override
    {
        m_state->calls << QStringLiteral("write ") + key;
        if (m_state->failWrites)
            co_return false;
        m_state->values.insert(key, value);
        co_return true;
    }
    QCoro::Task<bool> remove(QString key) override
    {
        m_state->calls << QStringLiteral("remove ") + key;
        m_state->values.remove(key);
        co_return true;
    }
    bool persistent() const override { return true; }

private:
    std::shared_ptr<State> m_state;
};

} // namespace quillory::test
