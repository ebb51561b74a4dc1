/*
 * Forwards each shorthand to the object it names on services(), looked up on every call rather
 * than held, so the screens need no reference to the services.
 */
#include "shorthands.h"

#include "api_error.h"
#include "app_services.h"
#include "i18n.h"
#include "navigation.h"
#include "toast_queue.h"

namespace quillory::app {

QString tr(const QString &key, const QVariantMap &params)
{
    return services().i18n().t(key, params);
}

void toast(const QString &message, bool error)
{
    services().toasts().show(message, error);
}

// Both errText overloads word the error with the current services' I18n.
QString errText(const std::exception &error)
{
    return errText(error, services().i18n());
}

QString errText(std::exception_ptr error)
{
    return errText(std::move(error), services().i18n());
}

Navigator &navKey()
{
    return services().navigator();
}

} // namespace quillory::app
