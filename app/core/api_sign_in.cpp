/*
 * Holds the sign-in state, a token and a user record, in memory and mirrors it to storage: the
 * token in the SecretStore and the user as compact JSON in Prefs. setState is where the pair
 * changes, and it emits signedInChanged and userChanged on real transitions. restore loads the
 * stored pair; adopt, storeUser and logout change it and then await save. save serialises
 * overlapping writes so that storage ends matching memory. holdToken changes memory only.
 */
#include "api_sign_in.h"

#include "api_error.h"
#include "api_helpers.h"
#include "app_log.h"
#include "prefs.h"
#include "service_text.h"

#include <QCoro/QCoroSignal>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>

namespace quillory::app {

namespace {
const QString kTokenKey = QStringLiteral("token");
const QString kUserKey = QStringLiteral("user");
} // namespace

ApiSignIn::ApiSignIn(std::unique_ptr<SecretStore> secrets, Prefs &prefs, QObject *parent)
    : QObject(parent)
    , m_secrets(std::move(secrets))
    , m_prefs(prefs)
{
    // A null store is replaced, so m_secrets is never null in the methods below.
    if (!m_secrets)
        m_secrets = std::make_unique<MemorySecretStore>();
}

bool ApiSignIn::keptSignInLikely() const
{
    // Only the user key is checked, since reading the token needs an asynchronous secret-store
    // call; the answer can differ from the real state until restore has run.
    return m_prefs.has(kUserKey);
}

void ApiSignIn::setState(std::optional<QString> token, std::optional<QJsonObject> user)
{
    const bool wasSignedIn = signedIn();
    // Compared before assigning, so userChanged fires only on a real change; storeUser with an
    // equal object emits nothing.
    const bool userDiffers = m_user != user;
    m_token = std::move(token);
    m_user = std::move(user);
    if (wasSignedIn != signedIn())
        emit signedInChanged();
    if (userDiffers)
        emit userChanged();
}

QCoro::Task<void> ApiSignIn::restore()
{
    QPointer<ApiSignIn> self(this);
    const std::optional<QString> token = co_await m_secrets->read(kTokenKey);
    if (!self)
        co_return;
    std::optional<QString> adopted;
    // A stored token that fails isBearerToken is dropped so it never reaches a header; the stored
    // user is then treated as absent as well.
    if (token && isBearerToken(*token))
        adopted = *token;
    else if (token)
        qCWarning(lcApi) << "stored token is malformed; ignoring it";
    std::optional<QJsonObject> user;
    if (adopted && m_prefs.has(kUserKey)) {
        // A stored user that does not parse as an object counts as absent;
        // the token stays.
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(m_prefs.string(kUserKey).toUtf8(), &error);
        if (error.error == QJsonParseError::NoError && doc.isObject())
            user = withoutBidiControls(QJsonValue(doc.object())).toObject(); // stored by an older version
        else
            qCWarning(lcApi) << "stored user record is malformed; ignoring it";
    } else if (!adopted && m_prefs.has(kUserKey)) {
        // Without a usable token a leftover user record is deleted, so keptSignInLikely stops
        // answering true.
        m_prefs.remove(kUserKey);
        m_prefs.sync();
    }
    setState(adopted, user);
}

QCoro::Task<void> ApiSignIn::save()
{
    QPointer<ApiSignIn> self(this);
    // Each call takes a generation number; m_saveDone is the latest generation already written.
    const quint64 mine = ++m_saveWanted;
    // One writer at a time, always storing the latest state, so that
    // overlapping sign-in and sign-out end with what memory holds.
    while (m_saving && m_saveDone < mine) {
        // Waiters resume on stateStored; one whose generation the running writer has covered
        // returns just below without writing.
        co_await qCoro(this, &ApiSignIn::stateStored);
        if (!self)
            co_return;
    }
    if (m_saveDone >= mine)
        co_return;
    m_saving = true;
    // The writer repeats while newer calls arrive during its awaits, snapshotting token and user
    // each round. For example, sign-in (generation 1) followed by sign-out (generation 2) during
    // the first write leads to a second round that removes the token.
    while (m_saveDone < m_saveWanted) {
        const quint64 generation = m_saveWanted;
        const std::optional<QString> token = m_token;
        const std::optional<QJsonObject> user = m_user;
        if (!token) {
            if (!co_await m_secrets->remove(kTokenKey))
                qCWarning(lcApi) << "could not remove the stored token";
            if (!self)
                co_return;
            m_prefs.remove(kUserKey);
        } else {
            if (!co_await m_secrets->write(kTokenKey, *token))
                qCWarning(lcApi) << "could not store the token; it is kept in memory only";
            if (!self)
                co_return;
            if (user)
                m_prefs.set(kUserKey, QString::fromUtf8(QJsonDocument(*user).toJson(QJsonDocument::Compact)));
            else
                m_prefs.remove(kUserKey);
        }
        m_prefs.sync();
        // Only the generation taken at the start of the round is marked done, so a save requested
        // mid-round forces another round.
        m_saveDone = generation;
    }
    m_saving = false;
    emit stateStored();
}

QCoro::Task<void> ApiSignIn::logout()
{
    setState(std::nullopt, std::nullopt);
    co_await save();
}

QCoro::Task<void> ApiSignIn::adopt(QJsonValue reply)
{
    // A sign-in reply without a usable token would enter the app with no
    // session, or put the service's text into every later request's headers.
    const QString token = stringMember(reply, kTokenKey);
    if (!isBearerToken(token))
        throw ApiReplyError("sign-in reply carries no valid token");
    // A missing or non-object user is kept as none rather than failing the sign-in.
    const QJsonValue user = reply.toObject().value(kUserKey);
    setState(token, user.isObject() ? std::optional<QJsonObject>(user.toObject()) : std::nullopt);
    co_await save();
}

void ApiSignIn::holdToken(QString token)
{
    if (!isBearerToken(token))
        throw ApiReplyError("the token is not a bearer token");
    // No save follows, so the token is held in memory until some later save writes it.
    setState(std::move(token), m_user);
}

QCoro::Task<void> ApiSignIn::storeUser(QJsonObject user)
{
    setState(m_token, std::move(user));
    co_await save();
}

QCoro::Task<void> ApiSignIn::signOutAfter401(QString sentToken)
{
    // An empty sentToken, from a request sent while signed out, never ends a session.
    if (sentToken.isEmpty() || sentToken != token())
        co_return;
    QPointer<ApiSignIn> self(this);
    co_await logout();
    if (self && m_onUnauthorized)
        m_onUnauthorized();
}

} // namespace quillory::app
