/*
 * Holds the e-mail, code and error banner shared by the two code-based flows; subclasses report
 * through setError, setFieldError and markCodeSent. A field error is cleared by the next change of
 * e-mail or code, and subclasses connect their own fields as well. An error set through setError
 * stays until it is replaced.
 */
#include "email_code_flow.h"

#include "auth_rules.h"

namespace quillory::app {

EmailCodeFlow::EmailCodeFlow(QObject *parent)
    : QObject(parent)
{
    // The subtitle depends on both the e-mail and whether the code was sent.
    connect(this, &EmailCodeFlow::emailChanged, this, &EmailCodeFlow::subtitleChanged);
    connect(this, &EmailCodeFlow::codeSentChanged, this, &EmailCodeFlow::subtitleChanged);
    connect(this, &EmailCodeFlow::emailChanged, this, &EmailCodeFlow::clearFieldError);
    connect(this, &EmailCodeFlow::codeChanged, this, &EmailCodeFlow::clearFieldError);
    connect(&m_action, &ScreenAction::busyChanged, this, &EmailCodeFlow::busyChanged);
}

void EmailCodeFlow::setCode(const QString &code)
{
    // Notifies also when filtering left the value unchanged, so that the
    // field drops what was typed and shows the filtered text again.
    m_code = AuthRules::otpDigits(code);
    emit codeChanged();
}

void EmailCodeFlow::setError(const QString &text)
{
    // Every setError turns the message into a non-field error, so setFieldError must raise the
    // flag after calling it.
    m_fieldError = false;
    if (m_errorText == text)
        return;
    m_errorText = text;
    emit errorTextChanged();
}

void EmailCodeFlow::setFieldError(const QString &text)
{
    setError(text);
    m_fieldError = true;
}

void EmailCodeFlow::clearFieldError()
{
    // Only field errors go on an edit; a request failure stays until the next attempt.
    if (m_fieldError)
        setError({});
}

void EmailCodeFlow::markCodeSent()
{
    if (m_codeSent)
        return;
    m_codeSent = true;
    emit codeSentChanged();
}

} // namespace quillory::app
