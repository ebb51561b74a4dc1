/*
 * Drives the sign-in screen. Each action hands its attempt to the shared ScreenAction, awaits the
 * result, then either navigates or sets the error text. E-mail sign-in calls the service directly.
 * The desktop browser flow and the outlook flow open a service page in WebAuth and read a token, a
 * pending flag or an error from the callback query; the other providers go through SocialLogin. A
 * token taken from a callback is stored through useTokenOrSignOut, which signs out again if
 * storing fails. Failures are sorted by exception type into the pending-approval screen, a
 * translated message, or no banner for a canceled browser flow.
 */
#include "login_screen.h"

#include "api.h"
#include "api_error.h"
#include "app_log.h"
#include "app_services.h"
#include "auth_nav.h"
#include "auth_rules.h"
#include "i18n.h"
#include "navigation.h"
#include "platform_info.h"
#include "social_login.h"
#include "web_auth.h"

#include <QLoggingCategory>
#include <QUrlQuery>

#include "shorthands.h"
#include <typeinfo>

namespace quillory::app {

namespace {
// The address the browser flow returns to. browserPage sends it percent-encoded as the cb
// parameter, and kCallbackHost is the host WebAuth waits for.
const QString kCallback = QStringLiteral("lumevro://auth");
const QString kCallbackHost = QStringLiteral("auth");

// Joins the service origin with a path and query that are already encoded. Trailing slashes are
// cut first, so an origin ending in "/" plus "/api/auth/desktop" gives one slash between them, not
// two.
QUrl servicePage(const Api &api, const QString &pathAndQuery)
{
    QString origin = api.origin().toString(QUrl::FullyEncoded);
    while (origin.endsWith(QLatin1Char('/')))
        origin.chop(1);
    return QUrl::fromEncoded((origin + pathAndQuery).toUtf8(), QUrl::StrictMode);
}

// A sign-in the service holds until an administrator approves the account.
bool awaitsApproval(std::exception_ptr failure)
{
    // The failure is rethrown only to look at its type. Only an ApiError whose code is
    // pending_approval counts; every other exception type gives false.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &e) {
        return e.code() == QLatin1String("pending_approval");
    } catch (...) {
        return false;
    }
}

QString signInFailureText(std::exception_ptr failure)
{
    // invalid_credentials and too_many_attempts get their own texts, and any other ApiError code
    // uses errText. Exceptions of other types are only logged and fall through to the generic
    // errText of the failure at the end.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &e) {
        if (e.code() == QLatin1String("invalid_credentials"))
            return quillory::app::tr(QStringLiteral("err_login"));
        if (e.code() == QLatin1String("too_many_attempts"))
            return quillory::app::tr(QStringLiteral("err_too_many"));
        return errText(e);
    } catch (const ApiReplyError &e) {
        return errText(e); // a 2xx reply without a session
    } catch (const std::exception &e) {
        // Only the dynamic type's name goes to the log, not what(); the user still sees
        // errText(failure) below.
        qCWarning(lcLogin) << "sign-in failed:" << typeid(e).name();
    } catch (...) {
        qCWarning(lcLogin) << "sign-in failed";
    }
    return errText(failure);
}

// The user closed the browser flow: no banner for that.
bool canceled(std::exception_ptr failure)
{
    // Only a WebAuthError that reports canceled() counts. Every other failure, including a missing
    // token, still gets a banner.
    try {
        std::rethrow_exception(failure);
    } catch (const WebAuthError &e) {
        return e.canceled();
    } catch (...) {
        return false;
    }
}

// Signs in with a token the service hands over; none may stay behind
// unstored when that fails: back to signed out then.
QCoro::Task<> useTokenOrSignOut(Api &api, QString token)
{
    try {
        // On any failure the session is dropped with logout, and the exception is rethrown so that
        // the caller's failure path still runs.
        co_await api.useToken(token);
    } catch (...) {
        api.logout();
        throw;
    }
}

// The browser flow for the desktop: the callback carries the token.
QCoro::Task<> signInWithCallback(Api &api, WebAuth &webAuth, QUrl page)
{
    // Waits until the browser comes back to the callback host; a closed or failed flow throws from
    // here.
    const QUrl callback = co_await webAuth.authenticate(page, kCallbackHost);
    const QString token = QUrlQuery(callback).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    // A callback with no token, or an empty one, is thrown as a WebAuthError, so browserTask
    // handles it the same way as a failed browser flow.
    if (token.isEmpty())
        throw WebAuthError("callback without token");
    co_await useTokenOrSignOut(api, token);
}

// Failed carries the translation key in errorKey, and Pending carries the org. The outcome starts
// as Failed, so a result that is never set reads as a failure.
struct OutlookResult {
    enum Outcome { Failed, SignedIn, Pending } outcome = Failed;
    QString org;
    QString errorKey;
};

// The outside provider's flow: a token, an account awaiting approval, or a refusal.
QCoro::Task<OutlookResult> outlookSignIn(Api &api, WebAuth &webAuth, QUrl page)
{
    const QUrl callback = co_await webAuth.authenticate(page, kCallbackHost);
    const QUrlQuery query(callback);
    const QString token = query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    OutlookResult result;
    // The checks run in a fixed order: a token wins over pending, and pending wins over error. For
    // example, "?pending&org=x" gives Pending with org "x" even with no value on pending.
    // "?error=disabled" gives err_disabled. Anything else, including an empty query, gives
    // err_outlook.
    if (!token.isEmpty()) {
        co_await useTokenOrSignOut(api, token);
        result.outcome = OutlookResult::SignedIn;
    } else if (query.hasQueryItem(QStringLiteral("pending"))) {
        result.outcome = OutlookResult::Pending;
        result.org = query.queryItemValue(QStringLiteral("org"), QUrl::FullyDecoded);
    } else if (query.queryItemValue(QStringLiteral("error")) == QLatin1String("disabled")) {
        result.errorKey = QStringLiteral("err_disabled");
    } else {
        result.errorKey = QStringLiteral("err_outlook");
    }
    co_return result;
}

bool isTrue(const QJsonValue &config, const char *key)
{
    // Only a JSON boolean true counts. A string "true", the number 1, a missing key or a config
    // that is not an object all give false.
    const QJsonValue value = config.toObject().value(QLatin1String(key));
    return value.isBool() && value.toBool();
}
} // namespace

LoginScreenState::LoginScreenState(QObject *parent)
    : LoginScreenState(services(), parent)
{
}

LoginScreenState::LoginScreenState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
    , m_nav(services.navigator())
    , m_webAuth(services.webAuth())
{
    // Forwards the WebAuth and ScreenAction signals so that the browserWaiting and busy bindings
    // in QML re-read their values.
    connect(&m_webAuth, &WebAuth::waitingChanged, this, &LoginScreenState::browserWaitingChanged);
    connect(&m_action, &ScreenAction::busyChanged, this, &LoginScreenState::busyChanged);
    // Each new attempt clears the last error before it runs. A canceled browser flow therefore
    // ends with no banner at all.
    connect(&m_action, &ScreenAction::started, this, [this] { setError({}); });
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
    return m_webAuth.waiting();
}

QStringList LoginScreenState::providers() const
{
    if (isDesktop())
        return {QStringLiteral("browser")};
    return {QStringLiteral("google"), QStringLiteral("apple"), QStringLiteral("outlook")};
}

QUrl LoginScreenState::browserPage() const
{
    // The callback is percent-encoded so that its scheme separator does not end or split the cb
    // query value.
    return servicePage(
        m_api, QStringLiteral("/api/auth/desktop?cb=") + QString::fromLatin1(QUrl::toPercentEncoding(kCallback)));
}

void LoginScreenState::reload()
{
    // Starts loadConfig without waiting for it. The task keeps running on its own and updates the
    // flags when the reply arrives.
    loadConfig();
}

QCoro::Task<> LoginScreenState::loadConfig()
{
    // The screen can be destroyed while the request is out, so the pointer is checked before any
    // member is touched.
    QPointer<LoginScreenState> self(this);
    QJsonValue config;
    try {
        config = co_await m_api.authConfig();
    } catch (...) {
        co_return; // both links stay hidden
    }
    if (!self)
        co_return;
    m_showForgot = isTrue(config, "forgot");
    m_showRegister = isTrue(config, "register");
    emit configChanged();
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
    // The e-mail is normalized and the password is taken as typed. Both are copied into the
    // lambda, so edits made to the fields during the attempt do not change it.
    const QString email = AuthRules::normEmail(m_email);
    const QString password = m_password;
    auto attempt = m_action.run([&api = m_api, email, password] { return api.login(email, password); });
    const auto done = co_await std::move(attempt);
    // An empty result ends the task without touching the screen.
    if (!done)
        co_return;
    // On success, goHome replaces the whole stack. A pending approval pushes the waiting screen
    // with no org and orgPending false. Any other failure becomes the error text.
    if (!done->failure)
        authnav::goHome(m_nav);
    else if (awaitsApproval(done->failure))
        authnav::pushPending(m_nav, {}, false);
    else
        setError(signInFailureText(done->failure));
}

QCoro::QmlTask LoginScreenState::providerSignIn(const QString &provider)
{
    return providerTask(provider);
}

QCoro::Task<> LoginScreenState::providerTask(QString provider)
{
    // This is not a coroutine, only a switch: it returns the chosen task itself. Any other name,
    // such as "google" or "apple", goes to identityTask.
    if (provider == QLatin1String("browser"))
        return browserTask();
    if (provider == QLatin1String("outlook"))
        return outlookTask();
    return identityTask(provider);
}

void LoginScreenState::cancelBrowser()
{
    m_webAuth.cancel();
}

QCoro::Task<> LoginScreenState::browserTask()
{
    // The page address is built before the attempt and captured by value.
    const QUrl page = browserPage();
    auto attempt
        = m_action.run([&api = m_api, &webAuth = m_webAuth, page] { return signInWithCallback(api, webAuth, page); });
    const auto done = co_await std::move(attempt);
    if (!done)
        co_return;
    if (!done->failure)
        authnav::goHome(m_nav);
    else if (!canceled(done->failure))
        setError(quillory::app::tr(QStringLiteral("err_social")));
}

QCoro::Task<> LoginScreenState::identityTask(QString provider)
{
    // Goes through the global services() rather than the ones given to the constructor. The reply
    // is an object that may carry pending and org.
    auto attempt = m_action.run([provider] { return services().socialLogin().signIn(provider, services().api()); });
    const auto done = co_await std::move(attempt);
    if (!done)
        co_return;
    if (done->failure)
        setError(SocialLogin::failureText(done->failure, services().i18n()));
    else if (done->value.value(QLatin1String("pending")).toBool())
        authnav::pushPending(m_nav, done->value.value(QLatin1String("org")).toString(), false);
    else
        authnav::goHome(m_nav);
}

QCoro::Task<> LoginScreenState::outlookTask()
{
    const QUrl page = servicePage(m_api, QStringLiteral("/api/auth/microsoft?app=1"));
    auto attempt
        = m_action.run([&api = m_api, &webAuth = m_webAuth, page] { return outlookSignIn(api, webAuth, page); });
    const auto done = co_await std::move(attempt);
    if (!done)
        co_return;
    const OutlookResult &result = done->value;
    // A canceled flow sets an empty error, which clears any banner. Any other thrown failure shows
    // err_outlook. A Failed outcome shows the key that outlookSignIn chose.
    if (done->failure)
        setError(canceled(done->failure) ? QString() : quillory::app::tr(QStringLiteral("err_outlook")));
    else if (result.outcome == OutlookResult::SignedIn)
        authnav::goHome(m_nav);
    else if (result.outcome == OutlookResult::Pending)
        authnav::pushPending(m_nav, result.org, false);
    else
        setError(quillory::app::tr(result.errorKey));
}

void LoginScreenState::openForgot()
{
    authnav::push(m_nav, Screen::Forgot);
}

void LoginScreenState::openRegister()
{
    authnav::push(m_nav, Screen::Register);
}

} // namespace quillory::app
