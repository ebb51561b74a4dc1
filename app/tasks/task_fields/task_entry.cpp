/*
 * Opens the two task sheets as QML popups through runPopup and turns the value each sheet sends
 * with finished(QVariant) into a result. The free coroutines serve C++ callers; the TaskEntry
 * methods wrap them for QML, copy their arguments into coroutine parameters and turn an empty
 * result into null.
 */
#include "task_entry.h"

#include "dialogs.h"
#include "norm_task.h"

#include <QPointer>
#include <QUrl>

namespace quillory::app {
namespace {
const QString kBase = QStringLiteral("qrc:/qt/qml/Quillory/");
} // namespace

QCoro::Task<std::optional<bool>> showEditTask(QQuickItem *context, QJsonObject task)
{
    // Kept out of the co_await expression: GCC 12 mishandles temporaries there.
    const char *answerSignal = SIGNAL(finished(QVariant));
    const QUrl url(kBase + QStringLiteral("tasks/task_fields/EditTaskSheet.qml"));
    const QVariantMap props{{QStringLiteral("task"), task.toVariantMap()}};
    const QVariant answer = co_await runPopup(context, url, props, answerSignal);
    // Only a true answer counts as a save; false, null or any other value becomes none.
    if (answer.toBool())
        co_return true;
    co_return std::nullopt;
}

QCoro::Task<std::optional<qint64>> showCreateTasks(
    QQuickItem *context, QString eventId, QString source, QVariantList items, QSet<QString> existing, QString sessionId)
{
    // The set goes to the sheet as a QStringList, in the set's iteration order.
    const QVariantMap props{{QStringLiteral("eventId"), eventId}, {QStringLiteral("source"), source},
        {QStringLiteral("items"), items}, {QStringLiteral("existing"), QStringList(existing.begin(), existing.end())},
        {QStringLiteral("sessionId"), sessionId}};
    const char *answerSignal = SIGNAL(finished(QVariant));
    const QUrl url(kBase + QStringLiteral("screens/create_tasks/CreateTasksSheet.qml"));
    const QVariant answer = co_await runPopup(context, url, props, answerSignal);
    // A missing or null answer means the sheet closed without creating; any other value is read as
    // the created count, e.g. 3.
    if (!answer.isValid() || answer.isNull())
        co_return std::nullopt;
    co_return answer.toLongLong();
}

QCoro::QmlTask TaskEntry::showEditTask(QQuickItem *context, const QVariantMap &task)
{
    // The lambda captures nothing and takes its arguments by value, so the coroutine frame holds
    // its own copies after this method returns and the referenced QVariantMap is gone.
    return [](QPointer<QQuickItem> context, QJsonObject task) -> QCoro::Task<QVariant> {
        const auto saved = co_await app::showEditTask(context.data(), task);
        co_return saved ? QVariant(*saved) : QVariant::fromValue(nullptr);
    }(QPointer<QQuickItem>(context), QJsonObject::fromVariantMap(task));
}

QCoro::QmlTask TaskEntry::showCreateTasks(QQuickItem *context, const QString &eventId, const QString &source,
    const QVariantList &items, const QVariantMap &options)
{
    const QSet<QString> existing = normTaskSet(options.value(QStringLiteral("existing")).toList());
    const QVariant sid = options.value(QStringLiteral("sessionId"));
    // A null sessionId is passed on as an empty QString.
    const QString sessionId = sid.isNull() ? QString() : sid.toString();
    return [](QPointer<QQuickItem> context, QString eventId, QString source, QVariantList items, QSet<QString> existing,
               QString sessionId) -> QCoro::Task<QVariant> {
        const auto created = co_await app::showCreateTasks(context.data(), eventId, source, items, existing, sessionId);
        co_return created ? QVariant(*created) : QVariant::fromValue(nullptr);
    }(QPointer<QQuickItem>(context), eventId, source, items, existing, sessionId);
}

} // namespace quillory::app
