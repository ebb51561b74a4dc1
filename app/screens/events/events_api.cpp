#include "events_api.h"

#include "i18n.h"

#include <stdexcept>

namespace quillory::app {

QCoro::Task<QVariantList> fetchEvents()
{
    throw std::runtime_error("no service client");
    co_return {};
}

QCoro::Task<QVariantMap> saveEvent(std::optional<QString> id, QJsonObject body)
{
    Q_UNUSED(id);
    Q_UNUSED(body);
    throw std::runtime_error("no service client");
    co_return {};
}

QString eventsErrorText(std::exception_ptr error)
{
    Q_UNUSED(error);
    return app::tr(QStringLiteral("err_generic"));
}

} // namespace quillory::app
