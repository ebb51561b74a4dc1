#include "events_screen_state.h"

#include "event_list.h"
#include "events_api.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcEvents, "quillory.events")

namespace quillory::app {

EventsScreenState::EventsScreenState(QObject *parent)
    : QObject(parent)
    , m_loader(&fetchEvents)
{
}

QString EventsScreenState::status() const
{
    if (m_events)
        return m_events->isEmpty() ? QStringLiteral("empty") : QStringLiteral("list");
    return m_error.isEmpty() ? QStringLiteral("loading") : QStringLiteral("error");
}

void EventsScreenState::setSegment(const QString &segment)
{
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
    if (!m_filter.trimmed().isEmpty())
        return QStringLiteral("search_none");
    return m_segment == QLatin1String("history") ? QStringLiteral("history_none") : QStringLiteral("upcoming_none");
}

void EventsScreenState::rebuild()
{
    const QVariantList all = events();
    m_upcoming
        = int(std::count_if(all.cbegin(), all.cend(), [](const QVariant &e) { return isUpcomingEvent(e.toMap()); }));
    const QList<EventGroup> groups = buildEventGroups(all, m_segment != QLatin1String("history"), m_filter);
    m_shownEmpty = groups.isEmpty();
    m_model.setGroups(groups);
    emit changed();
}

QCoro::Task<> EventsScreenState::load()
{
    QPointer<EventsScreenState> self(this);
    try {
        QVariantList items = co_await m_loader();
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
    rebuild();
    emit loadFinished();
}

QCoro::QmlTask EventsScreenState::reload()
{
    return load();
}

} // namespace quillory::app
