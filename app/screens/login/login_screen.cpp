#include "login_screen.h"

#include "api.h"
#include "api_error.h"
#include "auth_nav.h"
#include "auth_rules.h"
#include "i18n.h"
#include "platform_info.h"
#include "social_login.h"
#include "web_auth.h"

#include <QLoggingCategory>
#include <QUrlQuery>

#include <typeinfo>

Q_LOGGING_CATEGORY(lcLogin, "quillory.login")

namespace quillory::app {

namespace {
const QString kCallback = QStringLiteral("lumevro://auth");
const QString kCallbackHost = QStringLiteral("auth");

QUrl servicePage(const QString &pathAndQuery)
{
    QString origin = Api::i().origin().toString(QUrl::FullyEncoded);
    while (origin.endsWith(QLatin1Char('/')))
        origin.chop(1);
    return QUrl::fromEncoded((origin + pathAndQuery).toUtf8(), QUrl::StrictMode);
}

bool isTrue(const QJsonValue &config, const char *key)
{
    const QJsonValue value = config.toObject().value(QLatin1String(key));
    return value.isBool() && value.toBool();
}
} // namespace

LoginScreenState::LoginScreenState(QObject *parent)
    : QObject(parent)
{
    connect(&WebAuth::instance(), &WebAuth::waitingChanged, this, &LoginScreenState::browserWaitingChanged);
}

void LoginScreenState::setEmail(const QString &email)
{
    if (m_email == email)
        return;
    m_email = email;
    emit emailChanged();
}

void LoginScreenState::setPassword(const QString &password)
{
    if (m_password == password)
        return;
    m_password = password;
    emit passwordChanged();
}

void LoginScreenState::setObscure(bool obscure)
{
    if (m_obscure == obscure)
        return;
    m_obscure = obscure;
    emit obscureChanged();
}

bool LoginScreenState::browserWaiting() const
{
    return WebAuth::instance().waiting();
}

QStringList LoginScreenState::providers() const
{
    if (isDesktop())
        return {QStringLiteral("browser")};
    return {QStringLiteral("google"), QStringLiteral("apple"), QStringLiteral("outlook")};
}

QUrl LoginScreenState::browserPage()
{
    return servicePage(
        QStringLiteral("/api/auth/desktop?cb=") + QString::fromLatin1(QUrl::toPercentEncoding(kCallback)));
}

void LoginScreenState::reload()
{
    loadConfig();
}

QCoro::Task<> LoginScreenState::loadConfig()
{
    QPointer<LoginScreenState> self(this);
    QJsonValue config;
    try {
        config = co_await Api::i().authConfig();
    } catch (...) {
        co_return; // both links stay hidden
    }
    if (!self)
        co_return;
    m_showForgot = isTrue(config, "forgot");
    m_showRegister = isTrue(config, "register");
    emit configChanged();
}

bool LoginScreenState::begin()
{
    if (m_busy)
        return false;
    setError({});
    m_busy = true;
    emit busyChanged();
    return true;
}

void LoginScreenState::end()
{
    m_busy = false;
    emit busyChanged();
}

void LoginScreenState::setError(const QString &text)
{
    if (m_errorText == text)
        return;
    m_errorText = text;
    emit errorTextChanged();
}

QCoro::QmlTask LoginScreenState::signIn()
{
    return signInTask();
}

QCoro::Task<> LoginScreenState::signInTask()
{
    if (!begin())
        co_return;
    QPointer<LoginScreenState> self(this);
    QString error;
    bool signedIn = false;
    bool pending = false;
    try {
        co_await Api::i().login(AuthRules::normEmail(m_email), m_password);
        signedIn = true;
    } catch (const ApiError &e) {
        if (e.code() == QLatin1String("pending_approval"))
            pending = true;
        else if (e.code() == QLatin1String("invalid_credentials"))
            error = quillory::app::tr(QStringLiteral("err_login"));
        else if (e.code() == QLatin1String("too_many_attempts"))
            error = quillory::app::tr(QStringLiteral("err_too_many"));
        else
            error = errText(e);
    } catch (const ApiReplyError &e) {
        // A 2xx reply without a session: the screen stays and says so.
        error = errText(e);
    } catch (const std::exception &e) {
        qCWarning(lcLogin) << "sign-in failed:" << typeid(e).name();
    } catch (...) {
        qCWarning(lcLogin) << "sign-in failed";
    }
    if (!self)
        co_return;
    end();
    if (signedIn)
        authnav::goHome();
    else if (pending)
        authnav::pushPending({}, false);
    else
        setError(error);
}

QCoro::QmlTask LoginScreenState::providerSignIn(const QString &provider)
{
    return providerTask(provider);
}

QCoro::Task<> LoginScreenState::providerTask(QString provider)
{
    if (provider == QLatin1String("browser"))
        return browserTask();
    if (provider == QLatin1String("outlook"))
        return outlookTask();
    return identityTask(provider);
}

void LoginScreenState::cancelBrowser()
{
    WebAuth::instance().cancel();
}

QCoro::Task<> LoginScreenState::browserTask()
{
    if (!begin())
        co_return;
    QPointer<LoginScreenState> self(this);
    QString error;
    bool signedIn = false;
    try {
        const QUrl callback = co_await WebAuth::instance().authenticate(browserPage(), kCallbackHost);
        const QString token = QUrlQuery(callback).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
        if (token.isEmpty())
            throw WebAuthError("callback without token");
        try {
            co_await Api::i().useToken(token);
        } catch (...) {
            // No unstored token may stay behind: back to signed out.
            Api::i().logout();
            throw;
        }
        signedIn = true;
    } catch (const WebAuthError &e) {
        if (!e.canceled())
            error = quillory::app::tr(QStringLiteral("err_social"));
    } catch (...) {
        error = quillory::app::tr(QStringLiteral("err_social"));
    }
    if (!self)
        co_return;
    end();
    if (signedIn)
        authnav::goHome();
    else
        setError(error);
}

QCoro::Task<> LoginScreenState::identityTask(QString provider)
{
    if (!begin())
        co_return;
    QPointer<LoginScreenState> self(this);
    QString error;
    QJsonObject reply;
    bool ok = false;
    try {
        reply = co_await SocialLogin::signIn(provider);
        ok = true;
    } catch (...) {
        error = SocialLogin::failureText(std::current_exception());
    }
    if (!self)
        co_return;
    end();
    if (!ok) {
        setError(error);
    } else if (reply.value(QLatin1String("pending")).toBool()) {
        authnav::pushPending(reply.value(QLatin1String("org")).toString(), false);
    } else {
        authnav::goHome();
    }
}

QCoro::Task<> LoginScreenState::outlookTask()
{
    if (!begin())
        co_return;
    QPointer<LoginScreenState> self(this);
    QString error;
    enum { Failed, SignedIn, Pending } result = Failed;
    QString org;
    try {
        const QUrl callback = co_await WebAuth::instance().authenticate(
            servicePage(QStringLiteral("/api/auth/microsoft?app=1")), kCallbackHost);
        const QUrlQuery query(callback);
        const QString token = query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
        if (!token.isEmpty()) {
            try {
                co_await Api::i().useToken(token);
            } catch (...) {
                Api::i().logout();
                throw;
            }
            result = SignedIn;
        } else if (query.hasQueryItem(QStringLiteral("pending"))) {
            org = query.queryItemValue(QStringLiteral("org"), QUrl::FullyDecoded);
            result = Pending;
        } else if (query.queryItemValue(QStringLiteral("error")) == QLatin1String("disabled")) {
            error = quillory::app::tr(QStringLiteral("err_disabled"));
        } else {
            error = quillory::app::tr(QStringLiteral("err_outlook"));
        }
    } catch (const WebAuthError &e) {
        if (!e.canceled())
            error = quillory::app::tr(QStringLiteral("err_outlook"));
    } catch (...) {
        error = quillory::app::tr(QStringLiteral("err_outlook"));
    }
    if (!self)
        co_return;
    end();
    if (result == SignedIn)
        authnav::goHome();
    else if (result == Pending)
        authnav::pushPending(org, false);
    else
        setError(error);
}

void LoginScreenState::openForgot()
{
    authnav::push(QStringLiteral("ForgotScreen"));
}

void LoginScreenState::openRegister()
{
    authnav::push(QStringLiteral("RegisterScreen"));
}

} // namespace quillory::app
