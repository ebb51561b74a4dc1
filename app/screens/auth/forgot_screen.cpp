#include "forgot_screen.h"

#include "api.h"
#include "api_error.h"
#include "app_services.h"
#include "auth_nav.h"
#include "auth_rules.h"
#include "i18n.h"

#include <QPointer>

namespace quillory::app {

ForgotScreenState::ForgotScreenState(QObject *parent)
    : EmailCodeFlow(parent)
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
    if (!email.contains(QLatin1Char('@'))) {
        setFieldError(quillory::app::tr(QStringLiteral("err_invalid_input")));
        co_return;
    }
    QPointer<ForgotScreenState> self(this);
    QString error;
    try {
        co_await services().api().forgotStart(email);
    } catch (...) {
        error = errText(std::current_exception());
    }
    if (!self)
        co_return;
    if (!error.isEmpty())
        setError(error);
    else
        markCodeSent();
}

QCoro::QmlTask ForgotScreenState::reset()
{
    return resetTask();
}

QCoro::Task<> ForgotScreenState::resetTask()
{
    setError({});
    if (!AuthRules::passwordLongEnough(m_newPassword)) {
        setFieldError(quillory::app::tr(QStringLiteral("err_password_too_short")));
        co_return;
    }
    QPointer<ForgotScreenState> self(this);
    QString error;
    bool signedIn = false;
    try {
        signedIn
            = co_await services().api().forgotVerify(AuthRules::normEmail(m_email), m_code.trimmed(), m_newPassword);
    } catch (...) {
        error = errText(std::current_exception());
    }
    if (!self)
        co_return;
    if (!error.isEmpty())
        setError(error);
    else if (signedIn)
        authnav::goHome();
    else
        authnav::replaceWithPending({}, false);
}

} // namespace quillory::app
