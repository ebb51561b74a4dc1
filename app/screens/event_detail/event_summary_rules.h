#pragma once

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "event_record.h"

namespace quillory::app {

// The summary tab's card for `event` (its `summary` and `summaryAt`), as
// maps for the view: {action (a key, or "" for no button), hasSummary,
// empty (the body's key without a summary), at, overview, themes,
// highlights [{session, point}], todos}. `doneCount` sessions are finished.
// A viewer may only look: no action.
QVariantMap eventSummaryCard(const EventRecord &event, int doneCount, bool viewer);

// The summary's to-dos by their text form, in order.
QStringList summaryTodos(const EventRecord &event);

// The task bar over the tasks tab: {shown, a, b, icon, canCreate, text}.
// `a` counts the to-dos whose normTask form is among `existing`.
QVariantMap summaryTaskBar(const EventRecord &event, const QSet<QString> &existing, bool viewer);

// The bulk creation sheet's items for the to-dos: [{text}].
QVariantList todoItems(const EventRecord &event);

} // namespace quillory::app
