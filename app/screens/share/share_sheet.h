#pragma once

#include <QCoroTask>
#include <QString>

class QQuickItem;

namespace quillory::app {

// The share sheet of an event (its members), over the window of `context`.
// Completes when the sheet closes.
QCoro::Task<void> showShareSheet(QQuickItem *context, QString eventId, QString eventName);

} // namespace quillory::app
