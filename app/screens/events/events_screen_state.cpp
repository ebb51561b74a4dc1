/*
 * Holds the events tab's state. A replaceable loader fills m_events, and rebuild recomputes the
 * counts, the emptiness and the model's rows for the current segment and filter, then emits
 * changed, plus statusChanged when the status moved. newEvent runs the creation chain through
 * NewEventSteps; after each await it checks a QPointer, because this object may be destroyed while
 * a sheet is open.
 */
#include "events_screen_state.h"

#include "app_log.h"
#include "app_services.h"
#include "event_list.h"
#include "events_api.h"
#include "qml_flow.h"

#include <QLoggingCategory>
#include <QPointer>

namespace quillory::app {

EventsScreenState::EventsScreenState(QObject *parent)
    : EventsScreenState(services(), parent)
{
}

EventsScreenState::EventsScreenState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_loader([&api = services.api()] { return fetchEvents(api); })
    , m_model(services.i18n())
{
}

void EventsScreenState::setContext(QQuickItem *context)
{
    if (context == m_context)
        return;
    m_context = context;
    emit contextChanged();
}

EventsScreenState::Status EventsScreenState::status() const
{
    // A list loaded earlier decides the status even when a later load failed.
    if (m_events)
        return m_events->isEmpty() ? Empty : List;
    return m_error.isEmpty() ? Loading : Error;
}

void EventsScreenState::setSegment(const QString &segment)
{
    // Any value other than "history" becomes "upcoming", so "past" selects upcoming.
    const QString value = segment == QLatin1String("history") ? segment : QStringLiteral("upcoming");
    if (value == m_segment)
        return;
    m_segment = value;
    rebuild();
}

void EventsScreenState::setFilter(const QString &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    rebuild();
}

QString EventsScreenState::emptyKey() const
{
    if (!m_shownEmpty)
        return {};
    // Whitespace alone counts as no filter, matching the trimming in buildEventGroups.
    if (!m_filter.trimmed().isEmpty())
        return QStringLiteral("search_none");
    return m_segment == QLatin1String("history") ? QStringLiteral("history_none") : QStringLiteral("upcoming_none");
}

void EventsScreenState::rebuild()
{
    const QList<EventRecord> all = events();
    // Counts over every loaded event, whatever the filter holds.
    m_upcoming = int(std::count_if(all.cbegin(), all.cend(), [](const EventRecord &e) { return isUpcomingEvent(e); }));
    const QList<EventGroup> groups = buildEventGroups(all, m_segment != QLatin1String("history"), m_filter);
    m_shownEmpty = groups.isEmpty();
    m_model.setGroups(groups);
    emit changed();
    // Compared with the stored status, so statusChanged fires only on a real transition.
    if (status() != m_status) {
        m_status = status();
        emit statusChanged();
    }
}

QCoro::Task<> EventsScreenState::load()
{
    QPointer<EventsScreenState> self(this);
    try {
        // This object may be gone when the reply resumes the coroutine, so `self` is checked
        // before any member is touched.
        QList<EventRecord> items = co_await m_loader();
        if (!self)
            co_return;
        m_events = std::move(items);
        m_error.clear();
    } catch (...) {
        if (!self)
            co_return;
        m_error = eventsErrorText(std::current_exception());
        qCWarning(lcEvents) << "loading the events failed";
    }
    // Runs after either outcome, so a failed first load moves the status from Loading to Error.
    rebuild();
    emit loadFinished();
}

QCoro::QmlTask EventsScreenState::reload()
{
    return load();
}

std::shared_ptr<NewEventSteps> EventsScreenState::newEventSteps()
{
    // Created once with the context current at the first call; a later context change does not
    // reach existing steps.
    if (!m_steps)
        m_steps = std::make_shared<KitNewEventSteps>(m_context.data());
    return m_steps;
}

QCoro::Task<> EventsScreenState::newEventTask()
{
    QPointer<EventsScreenState> self(this);
    // Held here: the steps outlive this state if the tab goes mid-chain.
    const std::shared_ptr<NewEventSteps> steps = newEventSteps();
    const std::optional<QVariantMap> choice = co_await steps->voiceSheet();
    // Closing the voice sheet ends the chain.
    if (!self || !choice)
        co_return;
    const QVariant prefill = choice->value(QStringLiteral("event"));
    const QString heard = choice->value(QStringLiteral("heard")).toString();
    const std::optional<QVariantMap> saved = co_await steps->eventForm(prefill, heard);
    if (!self || !saved)
        co_return;
    // Reloads before the page opens, so the list already holds the new event.
    co_await load();
    if (!self)
        co_return;
    co_await steps->eventPage(*saved);
    if (!self)
        co_return;
    // Reloads again after the page closes, picking up edits made there.
    co_await load();
}

QCoro::QmlTask EventsScreenState::newEvent()
{
    return qmlFlowOnce(this, "newEvent", &EventsScreenState::newEventTask);
}

} // namespace quillory::app
