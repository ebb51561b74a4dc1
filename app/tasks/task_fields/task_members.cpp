/*
 * Fetches the assignable members through Api::taskMembers and keeps them as QML-ready maps,
 * together with the canAssign flag and an error flag; each attempt, failed or not, ends with
 * changed and loaded.
 */
#include "task_members.h"

#include "api.h"
#include "app_log.h"
#include "task_record.h"

#include <QJsonArray>
#include <QPointer>

namespace quillory::app {

TaskMembers::TaskMembers(Api &api, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
}

QCoro::Task<> TaskMembers::load()
{
    // Guards against the list being deleted while the request is pending; once it is gone, nothing
    // may be touched.
    QPointer<TaskMembers> self(this);
    try {
        auto asking = m_api.taskMembers();
        const QJsonValue reply = co_await std::move(asking);
        if (!self)
            co_return;
        QVariantList items;
        for (const QJsonValue &v : reply.toObject().value(QLatin1String("items")).toArray()) {
            const QJsonObject m = v.toObject();
            const QJsonValue name = m.value(QLatin1String("name"));
            // id and email go through textOf; a name that is not a string becomes null.
            items << QVariantMap{{QStringLiteral("id"), textOf(m.value(QLatin1String("id")))},
                {QStringLiteral("name"), name.isString() ? QVariant(name.toString()) : QVariant::fromValue(nullptr)},
                {QStringLiteral("email"), textOf(m.value(QLatin1String("email")))}};
        }
        m_items = items;
        m_canAssign = reply.toObject().value(QLatin1String("canAssign")).toBool();
        m_teamError = false;
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        qCInfo(lcTasks) << "task members failed:" << e.what();
        m_teamError = true;
    }
    emit changed();
    emit loaded();
}

void TaskMembers::retry()
{
    // Starts a new load without waiting for it; its outcome arrives through changed and loaded.
    load();
}

} // namespace quillory::app
