// The event summary: asking the service for one and waiting for it, and
// turning its to-dos into tasks.
#include "event_detail_screen_state.h"

#include "api.h"
#include "api_error.h"
#include "event_summary_rules.h"
#include "i18n.h"
#include "qml_flow.h"
#include "shorthands.h"

namespace quillory::app {
namespace {
QString summaryAtOf(const QJsonObject &event)
{
    return EventRecord::fromJson(event).summaryAt;
}
} // namespace

QCoro::Task<> EventDetailScreenState::askSummary()
{
    if (m_summarizing)
        co_return;
    QPointer<EventDetailScreenState> self(this);
    m_summarizing = true;
    emit changed();
    // Taken before the request: a load that lands meanwhile with the new
    // summary must not leave the wait running for its full length.
    const QString before = (m_event ? m_event->summaryAt : QString());
    const QString id = m_eventId;
    Clock &waits = m_clock;
    Api &api = m_api;
    try {
        auto request = api.summarizeEvent(id);
        co_await std::move(request);
        if (!self)
            co_return;
        toast(app::tr(QStringLiteral("event_sum_started")));
        for (int poll = 0; poll < kSummaryPolls; ++poll) {
            auto wait = waits.sleep(kSummaryPollMs);
            co_await std::move(wait);
            if (!self)
                co_return;
            auto polling = api.sessions(id);
            const QJsonValue reply = co_await std::move(polling);
            if (!self)
                co_return;
            if (summaryAtOf(reply.toObject().value(QLatin1String("event")).toObject()) != before)
                break;
        }
    } catch (...) {
        const QString message = errText(std::current_exception());
        if (self)
            toast(message, true);
    }
    if (!self)
        co_return;
    m_summarizing = false;
    emit changed();
    auto again = load();
    co_await std::move(again);
}

QCoro::Task<> EventDetailScreenState::createThenLoad(QString source, QVariantList items, QSet<QString> existing)
{
    QPointer<EventDetailScreenState> self(this);
    auto creating = dialogs().createTasks(m_eventId, source, items, existing);
    const std::optional<qint64> created = co_await std::move(creating);
    if (!self || !created)
        co_return;
    toast(app::tr(QStringLiteral("tasks_created"), {{QStringLiteral("n"), *created}}));
    auto again = load();
    co_await std::move(again);
}

QCoro::Task<> EventDetailScreenState::createTasksFromTodos()
{
    // Every to-do goes to the sheet, also those that already are tasks: the
    // sheet marks them from `existing`.
    auto flow = createThenLoad(QStringLiteral("event"), todoItems(m_event.value_or(EventRecord())), m_existing);
    co_await std::move(flow);
}

QCoro::Task<> EventDetailScreenState::newTask()
{
    auto flow = createThenLoad(QStringLiteral("manual"), QVariantList(), QSet<QString>());
    co_await std::move(flow);
}

QCoro::QmlTask EventDetailScreenState::generateSummary()
{
    return qmlFlow(this, &EventDetailScreenState::askSummary);
}

QCoro::QmlTask EventDetailScreenState::createTasks()
{
    return qmlFlowOnce(this, "createTasks", &EventDetailScreenState::createTasksFromTodos);
}

QCoro::QmlTask EventDetailScreenState::addTask()
{
    return qmlFlowOnce(this, "newTask", &EventDetailScreenState::newTask);
}

} // namespace quillory::app
