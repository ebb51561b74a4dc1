#include "web_engine_gate.h"

#include <QByteArrayList>

#include <unistd.h>

namespace quillory::app {

bool WebEngineGate::blockedNow()
{
    // The web engine takes the variable's presence, whatever its value.
    return blockedFor(geteuid() == 0, qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"),
        qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
}

bool WebEngineGate::blockedFor(bool root, bool sandboxDisabled, const QByteArray &chromiumFlags)
{
    if (!root || sandboxDisabled)
        return false;
    return !chromiumFlags.split(' ').contains("--no-sandbox");
}

} // namespace quillory::app
