// Sign-in family and account routes.
#include "fake_impl.h"

#include <QUrl>

namespace quillory::fake {

namespace {

// Ten or more recorded failures block every further login with 429, even with the right password,
// until a correct login or a password reset sets the count back to zero.
constexpr int kLockAfterFailures = 10;
// Counted in UTF-16 code units, because the length is taken from QString::size.
constexpr int kMinPassword = 8;

QString text(const Call &c, const char *key)
{
    // A missing or non-string key gives an empty string; the routes check hasTexts before relying
    // on it.
    return c.body.value(QLatin1String(key)).toString();
}

Reply session(FakeService::Impl &d, const UserRec &u)
{
    // Each successful sign-in issues a new token, and earlier tokens stay valid.
    return ok(QJsonObject{{"token", d.newToken(u.id)}, {"user", d.userJson(u)}});
}

QString orgOf(const UserRec &u)
{
    return u.org.value(QLatin1String("name")).toString();
}

// The phone and browser sign-in pages hand their result to the app's own scheme
// only, so a page elsewhere cannot collect a token.
bool isAppCallback(const QUrl &cb)
{
    return cb.isValid() && cb.scheme() == QLatin1String("lumevro");
}

Reply redirect(const QUrl &cb, const QList<QPair<QString, QString>> &items)
{
    QByteArray target = cb.toEncoded();
    for (const auto &[k, v] : items) {
        target += target.contains('?') ? '&' : '?';
        target += QUrl::toPercentEncoding(k) + '=' + QUrl::toPercentEncoding(v);
    }
    return redirectTo(target);
}

} // namespace

void addAuthRoutes(FakeService::Impl &d)
{
    // Returns whatever setAuthConfig last stored.
    d.route(
        "GET", "/api/auth/config", [](FakeService::Impl &d, Call &) { return ok(d.authConfig); }, false);

    d.route(
        "POST", "/api/auth/login",
        [](FakeService::Impl &d, Call &c) {
            if (!hasTexts(c.body, {"email", "password"}))
                return badRequest();
            UserRec *u = d.userByEmail(text(c, "email"));
            // The lockout is checked before the password, so a locked account gets 429 whatever
            // the password. An unknown address gets the same 401 as a wrong password.
            if (u && u->failedLogins >= kLockAfterFailures)
                return fail(429, QStringLiteral("too_many_attempts"));
            // An account without a password can never sign in here.
            if (!u || u->disabled || u->password.isEmpty() || u->password != text(c, "password")) {
                if (u)
                    ++u->failedLogins;
                return fail(401, QStringLiteral("invalid_credentials"));
            }
            // The count is reset only after a correct password, and the pending check comes
            // afterwards, so only a caller with the right password learns that the account is
            // pending.
            u->failedLogins = 0;
            if (u->pending)
                return fail(403, QStringLiteral("pending_approval"));
            return session(d, *u);
        },
        false);

    d.route(
        "POST", "/api/auth/register/start",
        [](FakeService::Impl &d, Call &c) {
            // All five keys must be strings even for a personal account, though orgName may be
            // empty there.
            if (!hasTexts(c.body, {"name", "email", "password", "type", "orgName"}))
                return badRequest();
            const QString email = text(c, "email").trimmed().toLower();
            const QString type = text(c, "type");
            // Only an "@" is required here, not isEmail. A blank name is also reported as
            // invalid_email.
            if (text(c, "name").trimmed().isEmpty() || !email.contains(QLatin1Char('@')))
                return badRequest(QStringLiteral("invalid_email"));
            if (type != QLatin1String("personal") && type != QLatin1String("org"))
                return badRequest(QStringLiteral("invalid_type"));
            if (type == QLatin1String("org") && text(c, "orgName").trimmed().isEmpty())
                return badRequest(QStringLiteral("org_name_required"));
            if (text(c, "password").size() < kMinPassword)
                return badRequest(QStringLiteral("weak_password"));
            // Only existing users conflict; a second start for the same address replaces the
            // earlier pending signup.
            if (d.userByEmail(email))
                return fail(409, QStringLiteral("email_taken"));
            d.signups.insert(
                email, {text(c, "name").trimmed(), email, text(c, "password"), type, text(c, "orgName").trimmed()});
            return okEmpty();
        },
        false);

    d.route(
        "POST", "/api/auth/register/verify",
        [](FakeService::Impl &d, Call &c) {
            if (!hasTexts(c.body, {"email", "code"}))
                return badRequest();
            const QString email = text(c, "email").trimmed().toLower();
            if (!d.signups.contains(email))
                return notFound();
            // The one code from setVerificationCode applies to every signup.
            if (text(c, "code") != d.verificationCode)
                return badRequest(QStringLiteral("invalid_code"));
            // take() removes the signup, so each code can complete a signup only once.
            const auto s = d.signups.take(email);
            UserRec u;
            u.id = d.newId("us");
            u.email = email;
            u.name = s.name;
            u.password = s.password;
            u.role = QStringLiteral("MEMBER");
            u.createdAt = nowIso();
            if (s.type == QLatin1String("org")) {
                // Org names are compared case-insensitively, and when several owners match, the
                // last one in users wins.
                const UserRec *owner = nullptr;
                for (const auto &other : d.users) {
                    if (orgOf(other).compare(s.orgName, Qt::CaseInsensitive) == 0
                        && other.role == QLatin1String("OWNER"))
                        owner = &other;
                }
                if (owner) { // joining an existing organisation waits for its owner
                    u.org = owner->org;
                    u.pending = true;
                    d.users.append(u);
                    // A pending joiner gets no token.
                    return ok(QJsonObject{{"pending", true}, {"org", orgOf(*owner)}, {"orgPending", true}});
                }
                // With no matching owner, the new user founds the organisation and becomes its
                // OWNER.
                u.role = QStringLiteral("OWNER");
                u.org = QJsonObject{{"id", d.newId("org")}, {"name", s.orgName}, {"role", "OWNER"}};
            }
            d.users.append(u);
            // last() is the user appended on the line above.
            return session(d, d.users.last());
        },
        false);

    d.route(
        "POST", "/api/auth/forgot/start",
        [](FakeService::Impl &d, Call &c) {
            if (!hasTexts(c.body, {"email"}))
                return badRequest();
            // Same answer for unknown addresses: the reply must not reveal accounts.
            if (UserRec *u = d.userByEmail(text(c, "email")))
                d.resets.insert(u->email, nowIso());
            return okEmpty();
        },
        false);

    d.route(
        "POST", "/api/auth/forgot/verify",
        [](FakeService::Impl &d, Call &c) {
            if (!hasTexts(c.body, {"email", "code", "newPassword"}))
                return badRequest();
            UserRec *u = d.userByEmail(text(c, "email"));
            // An unknown address, a reset that was never started and a wrong code all give the
            // same invalid_code.
            if (!u || !d.resets.contains(u->email) || text(c, "code") != d.verificationCode)
                return badRequest(QStringLiteral("invalid_code"));
            if (text(c, "newPassword").size() < kMinPassword)
                return badRequest(QStringLiteral("weak_password"));
            // The reset is consumed only once the new password is accepted, so a weak password can
            // be retried with the same code.
            d.resets.remove(u->email);
            u->password = text(c, "newPassword");
            // Clears any lockout left by failed logins.
            u->failedLogins = 0;
            // A pending user gets the new password but no token.
            if (u->pending)
                return ok(QJsonObject{{"pending", true}, {"org", orgOf(*u)}});
            return session(d, *u);
        },
        false);

    // Phone identity-token sign-in; the fake accepts "test:<e-mail>" of a known user.
    d.route(
        "POST", "/api/auth/firebase",
        [](FakeService::Impl &d, Call &c) {
            if (!hasTexts(c.body, {"idToken"}))
                return badRequest();
            const QString idToken = text(c, "idToken");
            UserRec *u = idToken.startsWith(QLatin1String("test:")) ? d.userByEmail(idToken.mid(5)) : nullptr;
            if (!u || u->disabled)
                return fail(401, QStringLiteral("invalid_token"));
            if (u->pending)
                return ok(QJsonObject{{"token", QJsonValue::Null}, {"pending", true}, {"org", orgOf(*u)}});
            return ok(QJsonObject{
                {"token", d.newToken(u->id)}, {"user", d.userJson(*u)}, {"pending", false}, {"org", QJsonValue::Null}});
        },
        false);

    // Browser sign-in: the real service shows its sign-in page; the fake signs in
    // the desktop user at once.
    d.route(
        "GET", "/api/auth/desktop",
        [](FakeService::Impl &d, Call &c) {
            // The empty check comes before the scheme check, so a missing cb gives the plain bad
            // request.
            const QUrl cb(c.req.queryValue(QStringLiteral("cb")));
            if (c.req.queryValue(QStringLiteral("cb")).isEmpty())
                return badRequest();
            if (!isAppCallback(cb))
                return badRequest(QStringLiteral("invalid_callback"));
            UserRec *u = d.userById(d.desktopUserId);
            // A missing or disabled desktop user is reported through the callback rather than as
            // an HTTP error.
            if (!u || u->disabled)
                return redirect(cb, {{QStringLiteral("error"), QStringLiteral("no_account")}});
            return redirect(cb, {{QStringLiteral("token"), d.newToken(u->id)}});
        },
        false);

    d.route(
        "GET", "/api/auth/microsoft",
        [](FakeService::Impl &d, Call &) {
            const QUrl cb(QStringLiteral("lumevro://auth"));
            // Only an explicit false disables this route; a missing key counts as enabled. The
            // callback is fixed here and is not taken from the query.
            if (d.authConfig.value(QLatin1String("microsoft")) == QJsonValue(false))
                return redirect(cb, {{QStringLiteral("error"), QStringLiteral("disabled")}});
            UserRec *u = d.userById(d.desktopUserId);
            if (!u)
                return redirect(cb, {{QStringLiteral("error"), QStringLiteral("no_account")}});
            if (u->pending)
                return redirect(
                    cb, {{QStringLiteral("pending"), QStringLiteral("1")}, {QStringLiteral("org"), orgOf(*u)}});
            return redirect(cb, {{QStringLiteral("token"), d.newToken(u->id)}});
        },
        false);

    d.route("GET", "/api/auth/me", [](FakeService::Impl &d, Call &c) {
        return ok(QJsonObject{{"user", d.userJson(*d.userById(c.userId))}});
    });

    d.route("PATCH", "/api/auth/profile", [](FakeService::Impl &d, Call &c) {
        // Whitespace-only names are rejected, and the name is stored trimmed.
        if (!hasTexts(c.body, {"name"}) || text(c, "name").trimmed().isEmpty())
            return badRequest();
        UserRec *u = d.userById(c.userId);
        u->name = text(c, "name").trimmed();
        return ok(QJsonObject{{"user", d.userJson(*u)}});
    });

    d.route("POST", "/api/auth/change-password", [](FakeService::Impl &d, Call &c) {
        if (!hasTexts(c.body, {"currentPassword", "newPassword"}))
            return badRequest();
        // A user who has no password can set one whatever currentPassword string is sent.
        UserRec *u = d.userById(c.userId);
        // 400, not 401: a wrong current password must not sign the user out.
        if (!u->password.isEmpty() && u->password != text(c, "currentPassword"))
            return badRequest(QStringLiteral("invalid_password"));
        if (text(c, "newPassword").size() < kMinPassword)
            return badRequest(QStringLiteral("weak_password"));
        u->password = text(c, "newPassword");
        // Other sessions end; the caller gets a fresh token.
        for (auto it = d.tokens.begin(); it != d.tokens.end();)
            it = it.value() == u->id ? d.tokens.erase(it) : std::next(it);
        // The new token is issued after the old ones are erased, so it stays valid.
        return session(d, *u);
    });

    d.route("DELETE", "/api/auth/account", [](FakeService::Impl &d, Call &c) {
        UserRec *u = d.userById(c.userId);
        // Password accounts confirm with their password. Passwordless accounts confirm by typing
        // their address, which is trimmed and lowercased before it is compared.
        if (!u->password.isEmpty()) {
            if (!hasTexts(c.body, {"password"}))
                return badRequest();
            if (text(c, "password") != u->password)
                return badRequest(QStringLiteral("invalid_password"));
        } else {
            if (!hasTexts(c.body, {"confirm"}))
                return badRequest();
            if (text(c, "confirm").trimmed().toLower() != u->email)
                return badRequest(QStringLiteral("invalid_confirm"));
        }
        // The id is copied first because u points into users, and removeAt invalidates it.
        const QString id = u->id;
        for (auto it = d.tokens.begin(); it != d.tokens.end();)
            it = it.value() == id ? d.tokens.erase(it) : std::next(it);
        // Only the first record with this id is removed.
        for (int i = 0; i < d.users.size(); ++i) {
            if (d.users[i].id == id) {
                d.users.removeAt(i);
                break;
            }
        }
        return okEmpty();
    });
}

} // namespace quillory::fake
