/*
 * Wraps the Api client's event calls as coroutines that turn replies into records or maps.
 * Failures surface as exceptions, which eventsErrorText turns into text.
 */
#include "events_api.h"

#include "api.h"
#include "api_error.h"

namespace quillory::app {

QCoro::Task<QList<EventRecord>> fetchEvents(Api &api)
{
    const QJsonArray items = co_await api.events();
    co_return eventRecords(items);
}

QCoro::Task<QVariantMap> saveEvent(Api &api, std::optional<QString> id, QJsonObject body)
{
    QJsonObject saved;
    // A present id updates the event; none creates it.
    if (id)
        saved = co_await api.updateEvent(*id, body);
    else
        saved = co_await api.createEvent(body);
    co_return saved.toVariantMap();
}

QString eventsErrorText(std::exception_ptr error)
{
    return errText(error);
}

} // namespace quillory::app
