#pragma once

#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <stdexcept>

namespace quillory::app {

class Api;
class I18n;

// A failure of an outside sign-in: the Google account picker or the identity
// platform. `code` is the platform's error code ("" for the picker).
class SocialLoginError : public std::runtime_error {
public:
    enum class Source { GooglePicker, Google, IdentityPlatform };
    SocialLoginError(Source source, QString code, bool canceled = false);

    Source source() const { return m_source; }
    const QString &code() const { return m_code; }
    bool canceled() const { return m_canceled; }

private:
    Source m_source;
    QString m_code;
    bool m_canceled;
};

// The outside identity platform and the Google and Apple account sign-in
// (phone builds only; the desktop has none and never calls it).
class IdentityPlatform {
public:
    virtual ~IdentityPlatform() = default;
    // Signs in at the platform with "google" (initialising Google sign-in once
    // per run, then the account picker) or "apple" (scopes email and name).
    // Returns the signed-in user's identity token, "" when it has none.
    // Throws SocialLoginError.
    virtual QCoro::Task<QString> signIn(QString provider) = 0;
    // Drops the platform's own session; never throws.
    virtual QCoro::Task<void> signOut() = 0;
};

// Provider sign-in: the identity platform first, then the service
// (POST /auth/firebase), which stores the session when its reply has a token.
class SocialLogin {
public:
    // The instance chosen at start: none on the desktop. Tests set a fake.
    IdentityPlatform *platform() const { return m_platform.get(); }
    void setPlatform(std::shared_ptr<IdentityPlatform> platform) { m_platform = std::move(platform); }

    // Returns the service's reply (through `api`, which must outlive the
    // call). Throws std::invalid_argument for a provider other than "google"
    // and "apple", SocialLoginError, ApiError (status 401,
    // "invalid_social_token" without an identity token). The platform is
    // signed out again before this returns or fails.
    QCoro::Task<QJsonObject> signIn(QString provider, Api &api);

    // What the sign-in screen shows for a failure of signIn(): "" for a
    // cancellation, else the text of "err_social_config", "err_social" or
    // the service error's errText.
    static QString failureText(std::exception_ptr error, const I18n &i18n);

private:
    std::shared_ptr<IdentityPlatform> m_platform;
};

} // namespace quillory::app
