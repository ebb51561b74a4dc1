#pragma once

#include "plugin_registry.h"

#include <QString>

#include <span>

namespace quillory::host {

// Where this desktop build serves a kind of platform service.
enum class ServedBy {
    Linux, // by the Linux object the kind names
    PhoneOnly, // only a phone build of App uses it; no backend here
    App, // App answers it from what it was built with (its version)
    NotUsed, // App has no use for it on any platform
};

// One platform plug-in: the kind of service it stands for and what serves it.
struct PlatformPlugin {
    const char *name;
    const char *kind;
    ServedBy servedBy;
    // The class of the Linux object that serves it, as C++ spells it;
    // null unless servedBy is Linux.
    const char *linuxObject;
};

// Every platform plug-in in the fixed registration order.
std::span<const PlatformPlugin> platformPlugins();

// Registers every platform plug-in with `registry`, in the fixed order: each
// gets a registrar under its own name and registers itself with it.
void RegisterGeneratedPlugins(engine::PluginRegistry &registry);

} // namespace quillory::host
