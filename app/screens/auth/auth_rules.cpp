/*
 * Stateless checks and normalisation for the sign-in screens, reached from QML through the
 * singleton and from C++ as static calls.
 */
#include "auth_rules.h"

#include "i18n.h"
#include "shorthands.h"

namespace quillory::app {

QString AuthRules::normEmail(const QString &email)
{
    return email.trimmed().toLower();
}

QString AuthRules::otpDigits(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
        // Stops after six digits: "12a3456789" gives "123456"; fewer digits give a shorter string,
        // and no digits give an empty one.
        if (digits.size() == kOtpLength)
            break;
    }
    return digits;
}

bool AuthRules::passwordLongEnough(const QString &password)
{
    // UTF-16 units, as the service counts them.
    return password.size() >= kMinPassword;
}

QString AuthRules::pendingText(const QString &org, bool orgPending)
{
    // orgPending takes precedence over a non-empty org; an empty org without pending gives the
    // plain text.
    if (orgPending)
        return quillory::app::tr(QStringLiteral("pending_text_org_request"), {{QStringLiteral("o"), org}});
    if (!org.isEmpty())
        return quillory::app::tr(QStringLiteral("pending_text_org"), {{QStringLiteral("o"), org}});
    return quillory::app::tr(QStringLiteral("pending_text"));
}

} // namespace quillory::app
