// The pickers and card actions of the task list.
#include "task_views_state.h"

#include "api.h"
#include "api_error.h"
#include "events_entry.h"
#include "i18n.h"
#include "qml_flow.h"
#include "toast_queue.h"

#include <QPointer>

namespace quillory::app {
namespace {
// Builds one {value, label} entry for dialogs().pick.
QVariantMap option(const QVariant &value, const QString &label)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

} // namespace

QCoro::Task<> TaskViewsState::pickSort()
{
    // The event key is offered only while showEvent is on; assignee always comes last.
    QStringList keys{
        QStringLiteral("createdAt"), QStringLiteral("dueAt"), QStringLiteral("status"), QStringLiteral("text")};
    if (m_showEvent)
        keys << QStringLiteral("event");
    keys << QStringLiteral("assignee");
    const bool asc = m_direction == QLatin1String("asc");
    QVariantList options;
    for (const QString &key : keys) {
        // The arrows show what picking does: the current key flips the direction, so while
        // ascending it shows " ↑ → ↓", while any other key starts ascending and shows " ↑".
        const QString arrows
            = key == m_sort ? (asc ? QStringLiteral(" ↑ → ↓") : QStringLiteral(" ↓ → ↑")) : QStringLiteral(" ↑");
        options << option(key, sortLabel(key) + arrows);
    }
    QPointer<TaskViewsState> self(this);
    const auto picked = co_await dialogs().pick(options, m_i18n.t(QStringLiteral("task_sort")), m_sort);
    // The state may be gone once the dialog closes, and a dismissed picker yields no value.
    if (!self || !picked)
        co_return;
    const QString key = picked->toString();
    // Picking the present key toggles asc and desc; a new key always starts at asc. Either way the
    // list returns to page 1 before it reloads.
    if (key == m_sort)
        m_direction = asc ? QStringLiteral("desc") : QStringLiteral("asc");
    else
        m_direction = QStringLiteral("asc");
    m_sort = key;
    m_page = 1;
    emit queryChanged();
    load();
}

QCoro::Task<> TaskViewsState::pickPageSize()
{
    QVariantList options;
    // The fixed choices are 25, 50 and 100 per page, with the present size preselected.
    for (int n : {25, 50, 100})
        options << option(n, m_i18n.t(QStringLiteral("m_per_page"), {{QStringLiteral("n"), n}}));
    QPointer<TaskViewsState> self(this);
    const auto picked = co_await dialogs().pick(options, m_i18n.t(QStringLiteral("task_page_size")), m_pageSize);
    if (!self || !picked)
        co_return;
    m_pageSize = picked->toInt();
    m_page = 1;
    emit queryChanged();
    load();
}

void TaskViewsState::change()
{
    // Reloads with the present query, then tells the owner that a task changed.
    load();
    emit changed();
}

QCoro::Task<> TaskViewsState::editTask(int row)
{
    // Read-only lists and rows outside the model do nothing.
    if (m_readOnly || row < 0 || row >= m_model.rowCount())
        co_return;
    // The record is copied before the dialog because a load during it may reset the model and
    // shift its rows.
    const QJsonObject task = m_model.tasks().at(row).raw;
    QPointer<TaskViewsState> self(this);
    const auto saved = co_await dialogs().editTask(task);
    // Only a completed save (true) reloads; a sheet closed any other way changes nothing.
    if (self && saved && *saved)
        change();
}

QCoro::Task<> TaskViewsState::deleteTask(int row)
{
    if (m_readOnly || row < 0 || row >= m_model.rowCount())
        co_return;
    // Copied by value for the same reason as in editTask.
    const TaskRecord task = m_model.tasks().at(row);
    QPointer<TaskViewsState> self(this);
    const bool yes = co_await dialogs().confirm(
        m_i18n.t(QStringLiteral("delete")), m_i18n.t(QStringLiteral("delete_task")), task.text);
    if (!self || !yes)
        co_return;
    try {
        auto deleting = m_api.deleteTask(task.id);
        co_await std::move(deleting);
    } catch (const std::exception &e) {
        if (self)
            m_toasts.show(errText(e), true);
        co_return;
    }
    if (!self)
        co_return;
    m_toasts.show(m_i18n.t(QStringLiteral("deleted")));
    change();
}

QCoro::Task<> TaskViewsState::openTaskEvent(int row)
{
    // Not guarded by readOnly: a read-only list can still open a task's event.
    if (row < 0 || row >= m_model.rowCount())
        co_return;
    const TaskRecord task = m_model.tasks().at(row);
    QPointer<TaskViewsState> self(this);
    auto opening = openEventPage({{QStringLiteral("id"), task.eventId}, {QStringLiteral("name"), task.event},
        {QStringLiteral("kind"), task.eventKind}});
    co_await std::move(opening);
    if (self)
        change();
}

QCoro::QmlTask TaskViewsState::sortPicker()
{
    // Each QML entry runs its flow through qmlFlow, so QML gets a task that completes when the
    // flow ends.
    return qmlFlow(this, &TaskViewsState::pickSort);
}

QCoro::QmlTask TaskViewsState::pageSizePicker()
{
    return qmlFlow(this, &TaskViewsState::pickPageSize);
}

QCoro::QmlTask TaskViewsState::edit(int row)
{
    return qmlFlow(this, &TaskViewsState::editTask, row);
}

QCoro::QmlTask TaskViewsState::remove(int row)
{
    return qmlFlow(this, &TaskViewsState::deleteTask, row);
}

QCoro::QmlTask TaskViewsState::openEvent(int row)
{
    return qmlFlow(this, &TaskViewsState::openTaskEvent, row);
}

} // namespace quillory::app
