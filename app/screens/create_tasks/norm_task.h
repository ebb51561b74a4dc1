#pragma once

#include <QSet>
#include <QString>
#include <QVariantList>

namespace quillory::app {

// The form in which task texts are compared: lower case, trimmed, every run
// of white space (any Unicode space, the no-break space of summary to-dos
// too) made one blank. Two texts name the same task when these are equal.
QString normTask(const QString &text);

// The set of existing task texts in that form; a value that is not a text
// is read by its text form.
QSet<QString> normTaskSet(const QVariantList &texts);

} // namespace quillory::app
