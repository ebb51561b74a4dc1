#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <QCoroTask>

#include "event_record.h"

#include <exception>
#include <optional>

namespace quillory::app {

class Api;

// The few service calls of the events area, over the one Api client.
QCoro::Task<QList<EventRecord>> fetchEvents(Api &api);
// POST /events without `id`, else PUT /events/<id>; the saved record.
QCoro::Task<QVariantMap> saveEvent(Api &api, std::optional<QString> id, QJsonObject body);
// The user-facing text of a failure (errText).
QString eventsErrorText(std::exception_ptr error);

} // namespace quillory::app
