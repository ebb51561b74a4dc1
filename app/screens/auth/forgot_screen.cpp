/*
 * Drives the password reset: sendCodeTask checks the e-mail and asks for a code, and resetTask
 * checks the new password, verifies the code and navigates by the result. Both run through
 * attempt(), so one request runs at a time and its failure fills the banner. The QmlTask wrappers
 * let QML await them.
 */
#include "forgot_screen.h"

#include "api.h"
#include "app_services.h"
#include "auth_nav.h"
#include "auth_rules.h"
#include "i18n.h"
#include "navigation.h"
#include "shorthands.h"

namespace quillory::app {

ForgotScreenState::ForgotScreenState(QObject *parent)
    : ForgotScreenState(services(), parent)
{
}

ForgotScreenState::ForgotScreenState(AppServices &services, QObject *parent)
    : EmailCodeFlow(parent)
    , m_api(services.api())
    , m_nav(services.navigator())
{
    connect(this, &ForgotScreenState::newPasswordChanged, this, &ForgotScreenState::clearFieldError);
}

QString ForgotScreenState::subtitle() const
{
    if (m_codeSent)
        return quillory::app::tr(QStringLiteral("otp_sent_if"), {{QStringLiteral("e"), AuthRules::normEmail(m_email)}});
    return quillory::app::tr(QStringLiteral("forgot_sub"));
}

QCoro::QmlTask ForgotScreenState::sendCode()
{
    return sendCodeTask();
}

QCoro::Task<> ForgotScreenState::sendCodeTask()
{
    setError({});
    const QString email = AuthRules::normEmail(m_email);
    // The only e-mail check is an "@": " A@B " passes and is sent as "a@b".
    if (!email.contains(QLatin1Char('@'))) {
        setFieldError(quillory::app::tr(QStringLiteral("err_invalid_input")));
        co_return;
    }
    // The lambda copies the e-mail; the Api is captured by reference.
    auto running = attempt([&api = m_api, email] { return api.forgotStart(email); });
    const auto sent = co_await std::move(running);
    if (sent)
        markCodeSent();
}

QCoro::QmlTask ForgotScreenState::reset()
{
    return resetTask();
}

QCoro::Task<> ForgotScreenState::resetTask()
{
    setError({});
    // The code itself is not checked here; the service judges it.
    if (!AuthRules::passwordLongEnough(m_newPassword)) {
        setFieldError(quillory::app::tr(QStringLiteral("err_password_too_short")));
        co_return;
    }
    const QString email = AuthRules::normEmail(m_email);
    const QString code = m_code.trimmed();
    const QString password = m_newPassword;
    auto running = attempt([&api = m_api, email, code, password] { return api.forgotVerify(email, code, password); });
    const auto signedIn = co_await std::move(running);
    if (!signedIn)
        co_return;
    // An empty optional (failure, another attempt running, or the screen gone) returned above;
    // true opens the main shell, false means the account waits for approval.
    if (*signedIn)
        authnav::goHome(m_nav);
    else
        authnav::replaceWithPending(m_nav, {}, false);
}

} // namespace quillory::app
