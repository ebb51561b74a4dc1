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

// The few service calls of the events area, over the one Api client.
QCoro::Task<QList<EventRecord>> fetchEvents();
// POST /events without `id`, else PUT /events/<id>; the saved record.
QCoro::Task<QVariantMap> saveEvent(std::optional<QString> id, QJsonObject body);
// The user-facing text of a failure (errText).
QString eventsErrorText(std::exception_ptr error);

} // namespace quillory::app
