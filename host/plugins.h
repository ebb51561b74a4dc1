#pragma once

#include "plugin_registry.h"

#include <QStringList>

namespace quillory::host {

// The platform plug-ins' names, in their fixed registration order.
QStringList pluginNames();

// Registers every platform plug-in with `registry`, in the fixed order: each
// gets a registrar under its own name and registers itself with it.
void RegisterGeneratedPlugins(engine::PluginRegistry &registry);

} // namespace quillory::host
