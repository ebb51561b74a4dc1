#include "shorthands.h"

#include "app_services.h"
#include "i18n.h"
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

} // namespace quillory::app
