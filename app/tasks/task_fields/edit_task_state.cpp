/*
 * Holds the edit sheet's working copy of one task. start() loads a record into a fresh TaskDetails
 * and the text, and save() merges the trimmed text with the details and sends them through Api.
 * The details object is replaced on each start, so QML must re-read `details` on taskChanged.
 */
#include "edit_task_state.h"

#include "api.h"
#include "api_error.h"
#include "task_record.h"

#include <QPointer>

namespace quillory::app {

EditTaskState::EditTaskState(Api &api, const I18n &i18n, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_i18n(i18n)
    , m_details(new TaskDetails(i18n, {}, {}, this))
{
}

void EditTaskState::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

void EditTaskState::start(const QVariantMap &task)
{
    m_task = QJsonObject::fromVariantMap(task);
    // The old details object is deleted and replaced, so a pointer to it held from before start()
    // dangles.
    delete m_details;
    m_details = new TaskDetails(m_i18n, m_task, {}, this);
    m_text = textOf(m_task.value(QLatin1String("text")));
    emit taskChanged();
    emit textChanged();
    m_members.load();
}

QCoro::Task<bool> EditTaskState::save()
{
    const QString text = m_text.trimmed();
    if (text.isEmpty())
        co_return false;
    QJsonObject body{{QStringLiteral("text"), text}};
    // The assignee is sent only when the members allow assigning.
    const QJsonObject details = m_details->toJson(m_members.canAssign());
    for (auto it = details.begin(); it != details.end(); ++it)
        body.insert(it.key(), it.value());
    const QString id = textOf(m_task.value(QLatin1String("id")));
    // The state may be destroyed while the request runs; `self` is checked before any member is
    // touched afterwards.
    QPointer<EditTaskState> self(this);
    try {
        auto saving = m_api.updateTask(id, body);
        co_await std::move(saving);
    } catch (const std::exception &e) {
        if (self) {
            m_error = errText(e);
            emit errorChanged();
        }
        co_return false;
    }
    // Destroyed during the request: false without `saved`.
    if (!self)
        co_return false;
    emit saved();
    co_return true;
}

QCoro::QmlTask EditTaskState::saveTask()
{
    return [](QPointer<EditTaskState> self) -> QCoro::Task<QVariant> {
        // An object that is already gone settles with false at once.
        if (!self)
            co_return false;
        const bool ok = co_await self->save();
        co_return ok;
    }(QPointer<EditTaskState>(this));
}

} // namespace quillory::app
