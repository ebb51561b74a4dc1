#pragma once

#include "secrets.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quillory::app {

class Prefs;

// Who is signed in: the token (in the secret store) and the user record (in
// the preferences), in memory and stored. Every change in memory is followed
// by a save; overlapping saves end with what memory holds.
class ApiSignIn : public QObject {
    Q_OBJECT

public:
    // `prefs` (the user record's store) must outlive the state.
    ApiSignIn(std::unique_ptr<SecretStore> secrets, Prefs &prefs, QObject *parent = nullptr);

    QString token() const { return m_token.value_or(QString()); }
    bool signedIn() const { return m_token.has_value(); }
    // Empty when absent.
    QJsonObject user() const { return m_user.value_or(QJsonObject()); }
    bool hasUser() const { return m_user.has_value(); }
    // Before restore(): whether a kept sign-in is likely (its user record is
    // stored beside the token). A hint for warming caches, never a decision.
    bool keptSignInLikely() const;
    // Run after a 401 to an authenticated request has cleared the state.
    void setOnUnauthorized(std::function<void()> handler) { m_onUnauthorized = std::move(handler); }

    // Loads the token and user. A user without a token is dropped; a
    // malformed stored user is treated as absent.
    QCoro::Task<void> restore();
    // Forgets token and user and removes both from the stores.
    QCoro::Task<void> logout();
    // Adopts a sign-in reply: its token (text, required) and user record.
    QCoro::Task<void> adopt(QJsonValue reply);
    // Holds `token` in memory only, the user unchanged (a sign-in that still
    // has to fetch its user); throws ApiReplyError for no bearer token.
    void holdToken(QString token);
    // Replaces the user record and stores the whole state.
    QCoro::Task<void> storeUser(QJsonObject user);
    // The 401 rule: a 401 to a request that carried the token held now signs
    // out and runs the handler; one to an older token, or to a request sent
    // while signed out, changes nothing.
    QCoro::Task<void> signOutAfter401(QString sentToken);

signals:
    void signedInChanged();
    void userChanged();
    // The state reached the stores (hand-over between overlapping saves).
    void stateStored();

private:
    QCoro::Task<void> save();
    void setState(std::optional<QString> token, std::optional<QJsonObject> user);

    std::unique_ptr<SecretStore> m_secrets;
    Prefs &m_prefs;
    std::optional<QString> m_token;
    std::optional<QJsonObject> m_user;
    std::function<void()> m_onUnauthorized;
    quint64 m_saveWanted = 0; // generations of the state to store
    quint64 m_saveDone = 0;
    bool m_saving = false;
};

} // namespace quillory::app
