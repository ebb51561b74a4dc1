#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

class QQuickItem;

namespace quillory::app {

// Opens the date picker over the window of `context` on the present due
// date `current` (or the day of `now`), limited to a year back and three
// years ahead, with `helpText` (the text "due_pick"). The picked day in the
// stored form, or none when dismissed (the caller keeps its value).
QCoro::Task<std::optional<QString>> pickDue(QQuickItem *context, QVariant current, QDateTime now, QString helpText);

// The picker's answer ({year, month, day}, or none) in the stored form.
std::optional<QString> pickedDue(const QVariant &answer);

} // namespace quillory::app
