#include "push.h"

#include "api.h"
#include "i18n.h"
#include "navigation.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPush, "quillory.push")

namespace quillory::app {

Push::Push(QObject *parent)
    : QObject(parent)
{
}

Push &Push::i()
{
    static Push *self = new Push();
    return *self;
}

Push *Push::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(&i(), QQmlEngine::CppOwnership);
    return &i();
}

QCoro::Task<void> Push::init(Navigator *navigatorKey)
{
    m_navigator = navigatorKey;
    // No messaging backend on this desktop: stays not ready.
    qCDebug(lcPush) << "[push] init failed: no messaging service on this platform";
    co_return;
}

QCoro::Task<void> Push::registerDevice()
{
    if (!m_ready || !Api::i().signedIn() || !m_token)
        co_return;
    try {
        co_await Api::i().pushRegister(*m_token, I18n::instance().lang());
    } catch (const std::exception &e) {
        qCDebug(lcPush) << "[push] register failed:" << e.what();
    }
}

QCoro::Task<void> Push::unregister()
{
    if (!m_ready || !m_token || !Api::i().signedIn())
        co_return;
    try {
        co_await Api::i().pushUnregister(*m_token);
    } catch (...) {
        // Signing out goes on whatever the service says.
    }
}

QCoro::Task<bool> Push::request()
{
    if (!m_ready)
        co_return false;
    ++m_requests;
    if (!m_granted)
        co_return false;
    co_await registerDevice();
    co_return true;
}

void Push::registerLater()
{
    [](Push *self) -> QCoro::Task<void> { co_await self->registerDevice(); }(this);
}

void Push::fakeReady(std::optional<QString> deviceToken, bool granted)
{
    m_ready = deviceToken.has_value();
    m_granted = granted;
    m_requests = 0;
    m_token = std::move(deviceToken);
}

} // namespace quillory::app
