#pragma once

#include <QCoroTask>

namespace quillory::engine {
class BinaryMessenger;
}

namespace quillory::app {

// Asks the host to protect the window's contents from screen capture
// (channel "veshtal/secure", method setSecure(bool)). The desktop host
// registers no handler, so there every call fails; failures are swallowed.
class SecureWindow {
public:
    static void setMessenger(engine::BinaryMessenger *messenger);
    static QCoro::Task<void> set(bool on);
};

} // namespace quillory::app
