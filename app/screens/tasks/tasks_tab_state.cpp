/*
 * Backs the tasks tab: the progress figures are derived on each read from the counts map the list
 * hands in, reload bumps a counter the list watches, and newTasks walks from choosing an event to
 * the bulk creation sheet. Dialogs come through a TaskDialogs instance that setDialogs can supply
 * before the flow first runs.
 */
#include "tasks_tab_state.h"

#include "api.h"
#include "api_error.h"
#include "app_services.h"
#include "event_dates.h"
#include "i18n.h"
#include "qml_flow.h"
#include "shorthands.h"
#include "task_record.h"
#include "toast_queue.h"

#include <QJsonArray>
#include <QStringList>

#include <cmath>

namespace quillory::app {

TasksTabState::TasksTabState(QObject *parent)
    : TasksTabState(services(), parent)
{
}

TasksTabState::TasksTabState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
{
}

void TasksTabState::setContext(QQuickItem *context)
{
    if (context == m_context)
        return;
    m_context = context;
    emit contextChanged();
}

void TasksTabState::setWho(const QString &who)
{
    if (who == m_who)
        return;
    m_who = who;
    emit whoChanged();
}

void TasksTabState::setCounts(const QVariantMap &counts)
{
    m_counts = counts;
    emit countsChanged();
}

// A missing key reads as 0, so empty counts hide the progress block and show 0%.
int TasksTabState::count(const char *key) const
{
    return m_counts.value(QLatin1String(key)).toInt();
}

bool TasksTabState::showProgress() const
{
    return count("all") > 0;
}

int TasksTabState::doneCount() const
{
    return count("DONE");
}

int TasksTabState::openCount() const
{
    return count("all") - count("CANCELLED");
}

double TasksTabState::fraction() const
{
    // Every task cancelled: divide by 1, so the figure reads 0%.
    const int all = count("all");
    const int cancelled = count("CANCELLED");
    // Example: all 10, cancelled 2, done 4 gives a divisor of 8 and a fraction of 0.5.
    const int x = all == cancelled ? 1 : all - cancelled;
    return double(count("DONE")) / x;
}

QString TasksTabState::percentText() const
{
    // done x 100 / x in that order: 23 x 100 / 40 is exactly 57.5 and rounds
    // to 58, where 23 / 40 x 100 falls just short of it.
    const int all = count("all");
    const int cancelled = count("CANCELLED");
    const int x = all == cancelled ? 1 : all - cancelled;
    return QString::number(qint64(std::round(double(count("DONE")) * 100 / x))) + u'%';
}

TaskDialogs &TasksTabState::dialogs()
{
    // Made once, with the context set at that moment; a later setContext does not reach an
    // instance already made.
    if (!m_dialogs)
        m_dialogs = std::make_shared<KitTaskDialogs>(m_context.data());
    return *m_dialogs;
}

void TasksTabState::reload()
{
    ++m_reloadCount;
    emit reloadCountChanged();
}

QCoro::Task<> TasksTabState::newTasks()
{
    QPointer<TasksTabState> self(this);
    QJsonArray events;
    try {
        // Every await in this flow may outlive the object, so self is checked after each one.
        events = co_await m_api.events();
    } catch (const std::exception &e) {
        if (self)
            toast(errText(e), true);
        co_return;
    }
    if (!self)
        co_return;
    // A viewer cannot add tasks to an event: such events are no target.
    QList<QJsonObject> targets;
    for (const QJsonValue &v : events) {
        const QJsonObject e = v.toObject();
        if (e.value(QLatin1String("access")).toString() != QLatin1String("viewer"))
            targets << e;
    }
    QString eventId;
    // One writable event is used directly, none opens the new-event dialog, and several open a
    // picker.
    if (targets.size() == 1) {
        eventId = textOf(targets.first().value(QLatin1String("id")));
    } else if (targets.isEmpty()) {
        const auto saved = co_await dialogs().newEvent();
        if (!self || !saved)
            co_return;
        eventId = saved->value(QStringLiteral("id")).toString();
    } else {
        QVariantList options;
        // Only the first kPickLimit (15) events are offered, in the order the service returned
        // them.
        for (const QJsonObject &e : targets.mid(0, kPickLimit)) {
            QStringList label;
            const QString name = textOf(e.value(QLatin1String("name")));
            const QString date = fmtDate(e.value(QLatin1String("date")).toVariant());
            // Empty parts are skipped, so an event without a date shows just its name with no
            // trailing separator.
            for (const QString &part : {name, date})
                if (!part.isEmpty())
                    label << part;
            options << QVariantMap{{QStringLiteral("value"), textOf(e.value(QLatin1String("id")))},
                {QStringLiteral("label"), label.join(QStringLiteral(" · "))}};
        }
        const auto picked = co_await dialogs().pick(options, app::tr(QStringLiteral("pick_event")), QVariant());
        if (!self || !picked)
            co_return;
        eventId = picked->toString();
    }
    // An event without an id, or an empty picked value, ends the flow without a message.
    if (eventId.isEmpty())
        co_return;
    const auto made = co_await dialogs().createTasks(eventId);
    // No count means the sheet closed without creating anything: no toast and no reload.
    if (!self || !made)
        co_return;
    toast(app::tr(QStringLiteral("tasks_created"), {{QStringLiteral("n"), *made}}));
    reload();
}

QCoro::QmlTask TasksTabState::newTask()
{
    // QML reaches the flow through qmlFlowOnce under the key newTask.
    return qmlFlowOnce(this, "newTask", &TasksTabState::newTasks);
}

} // namespace quillory::app
