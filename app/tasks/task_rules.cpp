/*
 * Maps task statuses to labels and pill tones for QML and passes edits and status choices on to
 * TaskDetails; the `lang` parameters are unused, so every text follows the present language of
 * m_i18n.
 */
#include "task_rules.h"

#include "i18n.h"
#include "task_details.h"
#include "task_record.h"

namespace quillory::app {

QString TaskRules::limitedEdit(const QString &before, const QString &after, int max) const
{
    return TaskDetails::limitedEdit(before, after, max);
}

QVariantList TaskRules::statusOptions(const QString &) const
{
    return TaskDetails::statusOptions(m_i18n);
}

QString TaskRules::statusTone(const QString &status) const
{
    if (status == QLatin1String("IN_PROGRESS"))
        return QStringLiteral("info");
    if (status == QLatin1String("DONE"))
        return QStringLiteral("accent");
    if (status == QLatin1String("CANCELLED"))
        return QStringLiteral("live");
    return QStringLiteral("muted");
}

QString TaskRules::statusLabel(const QString &status, const QString &) const
{
    const bool known = taskStatuses().contains(status);
    return m_i18n.t(taskStatusKey(known ? status : QStringLiteral("TODO")));
}

} // namespace quillory::app
