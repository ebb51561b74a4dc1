/*
 * Drives registration: sendCodeTask checks the name, e-mail, organisation name and password in
 * that order, then asks for a code. verifyTask sends the code and navigates by the outcome. Both
 * run through attempt(), so one request runs at a time and failures go to the banner. A change to
 * any input field clears a pending field error.
 */
#include "register_screen.h"

#include "api.h"
#include "app_services.h"
#include "auth_nav.h"
#include "auth_rules.h"
#include "i18n.h"
#include "navigation.h"
#include "shorthands.h"

namespace quillory::app {

RegisterScreenState::RegisterScreenState(QObject *parent)
    : RegisterScreenState(services(), parent)
{
}

RegisterScreenState::RegisterScreenState(AppServices &services, QObject *parent)
    : EmailCodeFlow(parent)
    , m_api(services.api())
    , m_nav(services.navigator())
{
    // These four fields clear a field error in addition to the e-mail and code, which the base
    // class connects.
    for (auto changed : {&RegisterScreenState::nameChanged, &RegisterScreenState::passwordChanged,
             &RegisterScreenState::orgNameChanged, &RegisterScreenState::accountTypeChanged})
        connect(this, changed, this, &RegisterScreenState::clearFieldError);
}

void RegisterScreenState::setAccountType(const QString &type)
{
    // Any value other than "org" becomes "personal": "Org" or "" both give "personal".
    const QString value = type == QLatin1String("org") ? type : QStringLiteral("personal");
    if (m_type == value)
        return;
    m_type = value;
    emit accountTypeChanged();
}

QString RegisterScreenState::subtitle() const
{
    if (m_codeSent)
        return quillory::app::tr(QStringLiteral("otp_sent"), {{QStringLiteral("e"), AuthRules::normEmail(m_email)}});
    return quillory::app::tr(QStringLiteral("register_sub"));
}

QCoro::QmlTask RegisterScreenState::sendCode()
{
    return sendCodeTask();
}

QCoro::Task<> RegisterScreenState::sendCodeTask()
{
    setError({});
    const QString name = m_name.trimmed();
    const QString email = AuthRules::normEmail(m_email);
    // The checks stop at the first failure, so only one message shows.
    if (name.isEmpty() || !email.contains(QLatin1Char('@'))) {
        setFieldError(quillory::app::tr(QStringLiteral("err_invalid_input")));
        co_return;
    }
    // An organisation name is required only for "org" accounts.
    if (m_type == QLatin1String("org") && m_orgName.trimmed().isEmpty()) {
        setFieldError(quillory::app::tr(QStringLiteral("err_org_name_required")));
        co_return;
    }
    if (!AuthRules::passwordLongEnough(m_password)) {
        setFieldError(quillory::app::tr(QStringLiteral("err_password_too_short")));
        co_return;
    }
    // The organisation name goes whatever the type, as typed (trimmed).
    const QString password = m_password;
    const QString orgName = m_orgName.trimmed();
    const QString type = m_type;
    // The values are copied into the lambda, so edits made while the request runs do not change
    // what is sent.
    auto running = attempt([&api = m_api, name, email, password, orgName, type] {
        return api.registerStart(name, email, password, orgName, type);
    });
    const auto sent = co_await std::move(running);
    if (sent)
        markCodeSent();
}

QCoro::QmlTask RegisterScreenState::verify()
{
    return verifyTask();
}

QCoro::Task<> RegisterScreenState::verifyTask()
{
    setError({});
    const QString email = AuthRules::normEmail(m_email);
    const QString code = m_code.trimmed();
    auto running = attempt([&api = m_api, email, code] { return api.registerVerify(email, code); });
    const auto outcome = co_await std::move(running);
    if (!outcome)
        co_return;
    // When not ok, an org missing from the outcome becomes an empty string, which pendingText
    // shows as the plain text unless orgPending is set.
    if (outcome->ok)
        authnav::goHome(m_nav);
    else
        authnav::replaceWithPending(m_nav, outcome->org.value_or(QString()), outcome->orgPending);
}

} // namespace quillory::app
