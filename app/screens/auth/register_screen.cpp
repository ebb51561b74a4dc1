#include "register_screen.h"

#include "api.h"
#include "api_error.h"
#include "auth_nav.h"
#include "auth_rules.h"
#include "i18n.h"

#include <QPointer>

namespace quillory::app {

RegisterScreenState::RegisterScreenState(QObject *parent)
    : EmailCodeFlow(parent)
{
    for (auto changed : {&RegisterScreenState::nameChanged, &RegisterScreenState::passwordChanged,
             &RegisterScreenState::orgNameChanged, &RegisterScreenState::accountTypeChanged})
        connect(this, changed, this, &RegisterScreenState::clearFieldError);
}

void RegisterScreenState::setAccountType(const QString &type)
{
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
    if (name.isEmpty() || !email.contains(QLatin1Char('@'))) {
        setFieldError(quillory::app::tr(QStringLiteral("err_invalid_input")));
        co_return;
    }
    if (m_type == QLatin1String("org") && m_orgName.trimmed().isEmpty()) {
        setFieldError(quillory::app::tr(QStringLiteral("err_org_name_required")));
        co_return;
    }
    if (!AuthRules::passwordLongEnough(m_password)) {
        setFieldError(quillory::app::tr(QStringLiteral("err_password_too_short")));
        co_return;
    }
    QPointer<RegisterScreenState> self(this);
    QString error;
    try {
        // The organisation name goes whatever the type, as typed (trimmed).
        co_await Api::i().registerStart(name, email, m_password, m_orgName.trimmed(), m_type);
    } catch (...) {
        error = errText(std::current_exception());
    }
    if (!self)
        co_return;
    if (!error.isEmpty()) {
        setError(error);
        co_return;
    }
    markCodeSent();
}

QCoro::QmlTask RegisterScreenState::verify()
{
    return verifyTask();
}

QCoro::Task<> RegisterScreenState::verifyTask()
{
    setError({});
    QPointer<RegisterScreenState> self(this);
    QString error;
    Api::RegisterResult outcome;
    try {
        outcome = co_await Api::i().registerVerify(AuthRules::normEmail(m_email), m_code.trimmed());
    } catch (...) {
        error = errText(std::current_exception());
    }
    if (!self)
        co_return;
    if (!error.isEmpty())
        setError(error);
    else if (outcome.ok)
        authnav::goHome();
    else
        authnav::replaceWithPending(outcome.org.value_or(QString()), outcome.orgPending);
}

} // namespace quillory::app
