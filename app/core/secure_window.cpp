/*
 * set() sends setSecure(on) over a channel built on the stored messenger each time. Without a
 * messenger nothing is sent, and any exception from the channel is logged at debug level and
 * swallowed.
 */
#include "secure_window.h"

#include "app_log.h"
#include "method_channel.h"

#include <QLoggingCategory>

namespace quillory::app {

void SecureWindow::setMessenger(engine::BinaryMessenger *messenger)
{
    m_messenger = messenger;
}

QCoro::Task<void> SecureWindow::set(bool on)
{
    // Read once into a plain pointer; the QPointer reads null once the messenger is destroyed.
    engine::BinaryMessenger *messenger = m_messenger;
    if (!messenger)
        co_return;
    try {
        const engine::MethodChannel channel(messenger, QStringLiteral("veshtal/secure"));
        co_await channel.invoke(QStringLiteral("setSecure"), on);
    } catch (const std::exception &e) {
        qCDebug(lcSecure) << "setSecure not served:" << e.what();
    } catch (...) {
        qCDebug(lcSecure) << "setSecure failed";
    }
}

} // namespace quillory::app
