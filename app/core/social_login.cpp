/*
 * Signs in through an identity platform and exchanges the platform's ID token with the API for the
 * service's reply. The platform's session is closed after the exchange whether the exchange
 * succeeded or not, and any failure is rethrown afterwards. failureText() turns any exception from
 * that path into a localized message, or an empty text for a cancellation.
 */
#include "social_login.h"

#include "api.h"
#include "api_error.h"
#include "i18n.h"

#include <QSet>

namespace quillory::app {

namespace {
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

QCoro::Task<QJsonObject> SocialLogin::signIn(QString provider, Api &api)
{
    // Checked before the platform is touched, so an unknown provider never opens a session.
    if (provider != QLatin1String("google") && provider != QLatin1String("apple"))
        throw std::invalid_argument("unknown sign-in provider");
    // The local copy keeps the platform alive across the suspensions even if m_platform changes
    // meanwhile.
    std::shared_ptr<IdentityPlatform> platform = m_platform;
    if (!platform)
        throw SocialLoginError(SocialLoginError::Source::IdentityPlatform, QStringLiteral("unavailable"));

    const QString idToken = co_await platform->signIn(provider);
    // From here on the platform holds a session that must not outlive us.
    std::exception_ptr failure;
    QJsonObject reply;
    try {
        // An empty token is treated like a server rejection, so failureText() maps it through
        // errText.
        if (idToken.isEmpty())
            throw ApiError(401, QStringLiteral("invalid_social_token"));
        reply = co_await api.socialLogin(idToken);
    } catch (...) {
        failure = std::current_exception();
    }
    // Runs on both paths before the stored failure is rethrown.
    co_await platform->signOut();
    if (failure)
        std::rethrow_exception(failure);
    co_return reply;
}

// The order of the checks matters. A cancelled picker gives an empty text, a Google failure always
// gives the generic text, and any other source is judged by its code. For example, the code
// "cancelled" gives "", so nothing is shown.
QString SocialLogin::failureText(std::exception_ptr error, const I18n &i18n)
{
    try {
        std::rethrow_exception(error);
    } catch (const SocialLoginError &e) {
        if (e.source() == SocialLoginError::Source::GooglePicker)
            return e.canceled() ? QString() : i18n.t(QStringLiteral("err_social"));
        if (e.source() == SocialLoginError::Source::Google)
            return i18n.t(QStringLiteral("err_social"));
        if (canceledCodes().contains(e.code()))
            return {};
        if (configCodes().contains(e.code()))
            return i18n.t(QStringLiteral("err_social_config"));
        return i18n.t(QStringLiteral("err_social"));
    } catch (const ApiError &e) {
        return errText(e, i18n);
    } catch (...) {
        return i18n.t(QStringLiteral("err_social"));
    }
}

} // namespace quillory::app
