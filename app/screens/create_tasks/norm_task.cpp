#include "norm_task.h"

#include <QVariant>

namespace quillory::app {

QString normTask(const QString &text)
{
    // simplified() trims and collapses every QChar::isSpace() run, which a
    // \s+ pattern without the Unicode option would not do for U+00A0.
    return text.toLower().simplified();
}

QSet<QString> normTaskSet(const QVariantList &texts)
{
    QSet<QString> out;
    for (const QVariant &t : texts)
        out.insert(normTask(t.toString()));
    return out;
}

} // namespace quillory::app
