/*
 * Reads a task from the service's JSON and works out its status. effectiveStatus combines the done
 * flag with the status as sent. state maps that text onto TaskStatus through the order of
 * taskStatuses, and closed tests the result.
 */
#include "task_record.h"

namespace quillory::app {

TaskStatus::Status TaskStatus::fromText(const QString &text)
{
    const qsizetype at = taskStatuses().indexOf(text);
    return at < 0 ? Unknown : Status(at + 1);
}

const QStringList &taskStatuses()
{
    static const QStringList statuses{
        QStringLiteral("TODO"), QStringLiteral("IN_PROGRESS"), QStringLiteral("DONE"), QStringLiteral("CANCELLED")};
    return statuses;
}

QString taskStatusKey(const QString &status)
{
    return QStringLiteral("task_status_") + status;
}

TaskRecord TaskRecord::fromJson(const QJsonObject &o)
{
    TaskRecord t;
    t.id = textOf(o.value(QLatin1String("id")));
    t.text = textOf(o.value(QLatin1String("text")));
    t.note = textOf(o.value(QLatin1String("note")));
    // status uses textOf, so a numeric status is kept as its digits and later reads as Unknown.
    t.status = textOf(o.value(QLatin1String("status")));
    t.done = o.value(QLatin1String("done")).toBool();
    const QJsonValue due = o.value(QLatin1String("dueAt"));
    // Any set dueAt becomes text (a map or array becomes ""), while null or absent becomes a null
    // QVariant.
    t.dueAt = due.isNull() || due.isUndefined() ? QVariant::fromValue(nullptr) : QVariant(textOf(due));
    t.assigneeId = textOf(o.value(QLatin1String("assigneeId")));
    t.assignee = textOf(o.value(QLatin1String("assignee")));
    t.creator = textOf(o.value(QLatin1String("creator")));
    t.createdAt = textOf(o.value(QLatin1String("createdAt")));
    t.source = textOf(o.value(QLatin1String("source")));
    t.session = textOf(o.value(QLatin1String("session")));
    t.event = textOf(o.value(QLatin1String("event")));
    t.eventId = textOf(o.value(QLatin1String("eventId")));
    t.eventKind = textOf(o.value(QLatin1String("eventKind")));
    t.raw = o;
    return t;
}

QString TaskRecord::effectiveStatus() const
{
    // done overrides the status: done true with a status of "CANCELLED" reads as DONE.
    if (done)
        return QStringLiteral("DONE");
    return status.isEmpty() ? QStringLiteral("TODO") : status;
}

bool TaskRecord::closed() const
{
    const TaskStatus::Status s = state();
    return s == TaskStatus::Done || s == TaskStatus::Cancelled;
}

} // namespace quillory::app
