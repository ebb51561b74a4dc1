/*
 * Keeps the editable fields of one task (assignee, due date, status, note) seeded from its record,
 * and turns them back into the JSON a save sends. Each setter emits changed only on a real change.
 * The option lists for the pickers are built here with texts from I18n.
 */
#include "task_details.h"

#include "i18n.h"
#include "task_record.h"

namespace quillory::app {
namespace {

QString textValue(const QVariant &v)
{
    // Null and invalid become "", so "no value" always has the form of an empty string.
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}
} // namespace

TaskDetails::TaskDetails(const I18n &i18n, const QJsonObject &task, const QString &note, QObject *parent)
    : QObject(parent)
    , m_i18n(i18n)
{
    const TaskRecord t = TaskRecord::fromJson(task);
    // The record's note is used only when present and non-empty; otherwise the caller's `note` is
    // kept.
    m_note = task.contains(QLatin1String("note")) && !t.note.isEmpty() ? t.note : note;
    m_assigneeId = t.assigneeId;
    m_assignee = t.assignee;
    m_dueAt = textValue(t.dueAt);
    m_status = t.effectiveStatus();
}

void TaskDetails::setAssigneeId(const QVariant &id)
{
    // QML may pass null to clear the assignee; it is stored as "".
    const QString value = textValue(id);
    if (value == m_assigneeId)
        return;
    m_assigneeId = value;
    emit changed();
}

void TaskDetails::setDueAt(const QVariant &due)
{
    const QString value = textValue(due);
    if (value == m_dueAt)
        return;
    m_dueAt = value;
    emit changed();
}

void TaskDetails::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit changed();
}

void TaskDetails::setNote(const QString &note)
{
    if (note == m_note)
        return;
    m_note = note;
    emit changed();
}

QJsonObject TaskDetails::toJson(bool canAssign) const
{
    QJsonObject out;
    // Without permission the key is left out entirely; with it, "" is sent as JSON null.
    if (canAssign)
        out.insert(QStringLiteral("assigneeId"), m_assigneeId.isEmpty() ? QJsonValue() : QJsonValue(m_assigneeId));
    // An empty due date goes out as null, which clears it.
    out.insert(QStringLiteral("dueAt"), m_dueAt.isEmpty() ? QJsonValue() : QJsonValue(m_dueAt));
    out.insert(QStringLiteral("status"), m_status);
    out.insert(QStringLiteral("note"), m_note.trimmed());
    return out;
}

QVariantList TaskDetails::assigneeOptions(const QVariantList &members) const
{
    auto option = [](const QString &value, const QString &label) {
        return QVariantMap{{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
    };
    // The "unassigned" option comes first, with the value "".
    QVariantList out{option(QString(), m_i18n.t(QStringLiteral("task_unassigned")))};
    bool listed = false;
    QVariantList rest;
    for (const QVariant &m : members) {
        const QVariantMap member = m.toMap();
        const QString id = member.value(QStringLiteral("id")).toString();
        // Records whether the current assignee appears among the members.
        listed = listed || (!m_assigneeId.isEmpty() && id == m_assigneeId);
        const QVariant name = member.value(QStringLiteral("name"));
        // A member with no name is labelled by email.
        const QString label
            = name.isNull() || !name.isValid() ? member.value(QStringLiteral("email")).toString() : name.toString();
        rest << option(id, label);
    }
    // An assignee missing from the list gets its own option after "unassigned": with members A and
    // B and assignee C, the order is unassigned, C, A, B.
    if (!m_assigneeId.isEmpty() && !listed)
        out << option(
            m_assigneeId, m_assignee.isEmpty() ? m_i18n.t(QStringLiteral("task_current_assignee")) : m_assignee);
    return out + rest;
}

QVariantList TaskDetails::statusOptions(const I18n &i18n)
{
    QVariantList out;
    for (const QString &s : taskStatuses())
        out << QVariantMap{{QStringLiteral("value"), s}, {QStringLiteral("label"), i18n.t(taskStatusKey(s))}};
    return out;
}

// An edit is kept when within `max` or when it does not grow the text. With max 5 and a
// 7-character text, a 6-character edit is kept and an 8-character one is refused, so text over the
// limit can still be shortened.
QString TaskDetails::limitedEdit(const QString &before, const QString &after, int max)
{
    if (after.size() <= max || after.size() <= before.size())
        return after;
    return before;
}

} // namespace quillory::app
