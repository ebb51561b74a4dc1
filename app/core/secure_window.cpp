#include "secure_window.h"

#include "app_log.h"
#include "app_services.h"
#include "method_channel.h"

#include <QLoggingCategory>
#include <QPointer>

namespace quillory::app {
namespace {
struct Messenger {
    QPointer<engine::BinaryMessenger> messenger;
};

QPointer<engine::BinaryMessenger> &messengerSlot()
{
    return services().facadeState<Messenger>().messenger;
}
} // namespace

void SecureWindow::setMessenger(engine::BinaryMessenger *messenger)
{
    messengerSlot() = messenger;
}

QCoro::Task<void> SecureWindow::set(bool on)
{
    engine::BinaryMessenger *messenger = messengerSlot();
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
