#pragma once

#include <QCoroTask>
#include <QPointer>

namespace quillory::engine {
class BinaryMessenger;
}

namespace quillory::app {

// Asks the host to protect the window's contents from screen capture
// (channel "veshtal/secure", method setSecure(bool)). The desktop host
// registers no handler, so there every call fails; failures are swallowed.
class SecureWindow {
public:
    // The host's channel; nullptr (the default): every call does nothing.
    void setMessenger(engine::BinaryMessenger *messenger);
    QCoro::Task<void> set(bool on);

private:
    QPointer<engine::BinaryMessenger> m_messenger;
};

} // namespace quillory::app
