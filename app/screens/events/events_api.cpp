#include "events_api.h"

#include "api.h"
#include "api_error.h"
#include "app_services.h"

namespace quillory::app {

QCoro::Task<QList<EventRecord>> fetchEvents()
{
    const QJsonArray items = co_await services().api().events();
    co_return eventRecords(items);
}

QCoro::Task<QVariantMap> saveEvent(std::optional<QString> id, QJsonObject body)
{
    QJsonObject saved;
    if (id)
        saved = co_await services().api().updateEvent(*id, body);
    else
        saved = co_await services().api().createEvent(body);
    co_return saved.toVariantMap();
}

QString eventsErrorText(std::exception_ptr error)
{
    return errText(error);
}

} // namespace quillory::app
