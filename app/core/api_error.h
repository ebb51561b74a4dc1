#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace quillory::app {

// A failure reported by the service or the transport. status is the HTTP
// status, 0 when no response came (code "network"); code is the reply's
// `error`, "request_failed" when it named none.
class ApiError : public std::exception {
public:
    ApiError(int status, QString code);

    int status() const noexcept { return m_status; }
    const QString &code() const noexcept { return m_code; }
    // "ApiError(<status>, <code>)"
    QString toString() const;
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_status;
    QString m_code;
    QByteArray m_what;
};

// A 2xx reply that lacks what the call needs (a member missing or of another
// type, an upload offset out of range). Deliberately not an ApiError: screens
// show "err_generic" for it.
class ApiReplyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class I18n;

// The user-facing text of any error in `i18n`'s language: "err_" + code
// (with "_ios" first on Apple platforms) for an ApiError when the table has
// it, otherwise "err_generic".
QString errText(const std::exception &error, const I18n &i18n);
QString errText(std::exception_ptr error, const I18n &i18n);
// The same in the services' language: shorthands for the screens, defined
// by the root.
QString errText(const std::exception &error);
QString errText(std::exception_ptr error);

} // namespace quillory::app
