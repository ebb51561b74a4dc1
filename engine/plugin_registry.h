#pragma once

#include "messenger.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace quillory::engine {

// What a plug-in gets to register itself: its name and the messenger.
class PluginRegistrar {
public:
    PluginRegistrar(QString name, BinaryMessenger *messenger)
        : m_name(std::move(name))
        , m_messenger(messenger)
    {
    }
    const QString &name() const { return m_name; }
    BinaryMessenger *messenger() const { return m_messenger; }

private:
    QString m_name;
    BinaryMessenger *m_messenger;
};

// Hands each plug-in a registrar under its name and remembers the order,
// which tests read back.
class PluginRegistry {
public:
    explicit PluginRegistry(BinaryMessenger *messenger)
        : m_messenger(messenger)
    {
    }
    PluginRegistrar *registrarForPlugin(const QString &name);
    QList<QString> registeredNames() const;
    BinaryMessenger *messenger() const { return m_messenger; }

private:
    BinaryMessenger *m_messenger;
    std::vector<std::unique_ptr<PluginRegistrar>> m_registrars;
};

} // namespace quillory::engine
