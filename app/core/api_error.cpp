/*
 * Builds the texts of the service error and turns any caught error into a user-facing message
 * through the translation table.
 */
#include "api_error.h"

#include "i18n.h"
#include "platform_info.h"

namespace quillory::app {

ApiError::ApiError(int status, QString code)
    : m_status(status)
    , m_code(std::move(code))
    , m_what(toString().toUtf8())
{
}

QString ApiError::toString() const
{
    return QStringLiteral("ApiError(%1, %2)").arg(m_status).arg(m_code);
}

namespace {
// A key counts only when the table has a text for it.
bool textFor(const I18n &i18n, const QString &key, QString *out)
{
    const QString text = i18n.t(key);
    // A text equal to the key is taken as no entry.
    if (text == key)
        return false;
    *out = text;
    return true;
}
} // namespace

QString errText(const std::exception &error, const I18n &i18n)
{
    if (const auto *api = dynamic_cast<const ApiError *>(&error)) {
        const QString key = QStringLiteral("err_") + api->code();
        QString text;
        // The Apple-specific key is tried first, so code "network" looks up err_network_ios before
        // err_network.
        if (isApple() && textFor(i18n, key + QStringLiteral("_ios"), &text))
            return text;
        if (textFor(i18n, key, &text))
            return text;
    }
    return i18n.t(QStringLiteral("err_generic"));
}

QString errText(std::exception_ptr error, const I18n &i18n)
{
    try {
        // A null pointer and an exception not derived from std::exception both end in err_generic.
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return errText(e, i18n);
    } catch (...) {
    }
    return i18n.t(QStringLiteral("err_generic"));
}

} // namespace quillory::app
