#include "social_login.h"

#include "api.h"
#include "api_error.h"
#include "app_services.h"
#include "i18n.h"

#include "shorthands.h"
#include <QSet>

namespace quillory::app {

namespace {
struct Seam {
    std::shared_ptr<IdentityPlatform> platform;
};

std::shared_ptr<IdentityPlatform> &current()
{
    return services().facadeState<Seam>().platform;
}

const QSet<QString> &canceledCodes()
{
    static const QSet<QString> codes{QStringLiteral("web-context-cancelled"), QStringLiteral("canceled"),
        QStringLiteral("cancelled"), QStringLiteral("user-cancelled")};
    return codes;
}

const QSet<QString> &configCodes()
{
    static const QSet<QString> codes{QStringLiteral("operation-not-allowed"), QStringLiteral("invalid-credential"),
        QStringLiteral("missing-or-invalid-nonce")};
    return codes;
}
} // namespace

SocialLoginError::SocialLoginError(Source source, QString code, bool canceled)
    : std::runtime_error("social sign-in failed: " + code.toStdString())
    , m_source(source)
    , m_code(std::move(code))
    , m_canceled(canceled)
{
}

IdentityPlatform *SocialLogin::platform()
{
    return current().get();
}

void SocialLogin::setPlatform(std::shared_ptr<IdentityPlatform> platform)
{
    current() = std::move(platform);
}

QCoro::Task<QJsonObject> SocialLogin::signIn(QString provider)
{
    if (provider != QLatin1String("google") && provider != QLatin1String("apple"))
        throw std::invalid_argument("unknown sign-in provider");
    std::shared_ptr<IdentityPlatform> platform = current();
    if (!platform)
        throw SocialLoginError(SocialLoginError::Source::IdentityPlatform, QStringLiteral("unavailable"));

    const QString idToken = co_await platform->signIn(provider);
    // From here on the platform holds a session that must not outlive us.
    std::exception_ptr failure;
    QJsonObject reply;
    try {
        if (idToken.isEmpty())
            throw ApiError(401, QStringLiteral("invalid_social_token"));
        reply = co_await services().api().socialLogin(idToken);
    } catch (...) {
        failure = std::current_exception();
    }
    co_await platform->signOut();
    if (failure)
        std::rethrow_exception(failure);
    co_return reply;
}

QString SocialLogin::failureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SocialLoginError &e) {
        if (e.source() == SocialLoginError::Source::GooglePicker)
            return e.canceled() ? QString() : quillory::app::tr(QStringLiteral("err_social"));
        if (e.source() == SocialLoginError::Source::Google)
            return quillory::app::tr(QStringLiteral("err_social"));
        if (canceledCodes().contains(e.code()))
            return {};
        if (configCodes().contains(e.code()))
            return quillory::app::tr(QStringLiteral("err_social_config"));
        return quillory::app::tr(QStringLiteral("err_social"));
    } catch (const ApiError &e) {
        return errText(e);
    } catch (...) {
        return quillory::app::tr(QStringLiteral("err_social"));
    }
}

} // namespace quillory::app
