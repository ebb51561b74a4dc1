/*
 * Each call makes and owns a new registrar on the shared messenger, and registeredNames lists the
 * names in call order, duplicates included.
 */
#include "plugin_registry.h"

namespace quillory::engine {

PluginRegistrar *PluginRegistry::registrarForPlugin(const QString &name)
{
    m_registrars.push_back(std::make_unique<PluginRegistrar>(name, m_messenger));
    // The pointer stays valid as the vector grows, since each registrar lives in its own
    // allocation.
    return m_registrars.back().get();
}

QList<QString> PluginRegistry::registeredNames() const
{
    QList<QString> names;
    for (const auto &r : m_registrars)
        names.append(r->name());
    return names;
}

} // namespace quillory::engine
