/*
 * The state behind the event page: QML sets the arguments and calls start(), and each load then
 * asks for the sessions, the task catalog and the document list concurrently. A load either
 * applies all three replies in one step through applyLoad or marks a failure and keeps what the
 * page showed. After a successful load, a single meeting also fetches the detail of its first
 * finished session, and armReload schedules one reload while anything is still busy. Loads are
 * coroutines that hold a QPointer to the page, so replies that arrive after the page is gone are
 * dropped.
 */
#include "event_detail_screen_state.h"

#include "api.h"
#include "api_error.h"
#include "app_log.h"
#include "app_services.h"
#include "event_dates.h"
#include "event_kinds.h"
#include "event_summary_rules.h"
#include "file_picker.h"
#include "i18n.h"
#include "json_numbers.h"
#include "norm_task.h"
#include "qml_flow.h"
#include "shorthands.h"
#include "toast_queue.h"

#include <QJsonArray>
#include <QLoggingCategory>

namespace quillory::app {

namespace {
// The documents are only counted: a failure counts as none.
QCoro::Task<int> docCountOrNone(QCoro::Task<QJsonArray> request)
{
    try {
        const QJsonArray items = co_await std::move(request);
        co_return int(items.size());
    } catch (const std::exception &e) {
        qCInfo(lcEventPage) << "documents request failed:" << e.what();
    }
    // Reached only after a caught failure, so the page shows zero documents instead of failing its
    // whole load.
    co_return 0;
}
} // namespace

// Delegates to the second constructor with the process-wide services; a test calls the second one
// directly with its own.
EventDetailScreenState::EventDetailScreenState(QObject *parent)
    : EventDetailScreenState(services(), parent)
{
}

// Only references to the services are kept, so they must outlive this object.
EventDetailScreenState::EventDetailScreenState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
    , m_clock(services.clock())
    , m_picker(services.filePicker())
    , m_nav(services.navigator())
    , m_toasts(services.toasts())
{
    // Every string property calls app::tr when it is read, so changed() is enough for QML to pick
    // up the new language once the session rows have rebuilt their text.
    connect(&services.i18n(), &I18n::langChanged, this, [this] {
        m_sessions.retranslate();
        emit changed();
    });
}

EventDetailScreenState::~EventDetailScreenState()
{
    // Drops a pending reload, whose lambda captures this, so it cannot run after destruction.
    m_clock.cancel(m_timer);
}

void EventDetailScreenState::setContext(QQuickItem *context)
{
    if (m_context == context)
        return;
    m_context = context;
    emit contextChanged();
}

void EventDetailScreenState::setEventId(const QString &id)
{
    if (m_eventId == id)
        return;
    m_eventId = id;
    emit argumentsChanged();
}

void EventDetailScreenState::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit argumentsChanged();
    emit changed();
}

void EventDetailScreenState::setSingleArg(bool single)
{
    if (m_singleArg == single)
        return;
    m_singleArg = single;
    // Until the first load the argument decides the tabs.
    if (!loaded())
        m_tabCount = single ? 3 : 4;
    // Tab count, tab labels, single and the bar all depend on this argument until a record is
    // loaded.
    emit argumentsChanged();
    emit tabsChanged();
    emit changed();
}

EventPageDialogs &EventDetailScreenState::dialogs()
{
    // Built lazily so QML has set the context by then; setDialogs can install another
    // implementation, and one installed before first use is kept.
    if (!m_dialogs)
        m_dialogs = std::make_shared<KitEventPageDialogs>(m_context.data());
    return *m_dialogs;
}

QString EventDetailScreenState::title() const
{
    // Before the first load the name argument stands in as the title.
    return m_event ? m_event->name : m_name;
}

bool EventDetailScreenState::single() const
{
    // The argument decides only until a record arrives; after that the record's kind wins.
    if (!m_event)
        return m_singleArg;
    return m_event->single();
}

bool EventDetailScreenState::viewer() const
{
    return m_event && m_event->viewer;
}

bool EventDetailScreenState::ended() const
{
    return m_event && m_event->ended();
}

void EventDetailScreenState::setCurrentTab(int tab)
{
    // Indices outside the tab range are ignored, for example 3 on a single meeting, which has only
    // tabs 0 to 2.
    if (tab < 0 || tab >= m_tabCount || tab == m_currentTab)
        return;
    m_currentTab = tab;
    emit tabsChanged();
}

QStringList EventDetailScreenState::tabLabels() const
{
    return eventTabLabels(single(), sessionCount(), m_openTasks, docCount());
}

QString EventDetailScreenState::bar() const
{
    return eventBarName(eventBarOf(viewer(), ended(), single(), uploading(), sessionCount() > 0));
}

QString EventDetailScreenState::sharedByText() const
{
    const QString by = m_event ? m_event->sharedBy : QString();
    return app::tr(QStringLiteral("shared_by"), {{QStringLiteral("o"), by}});
}

QString EventDetailScreenState::endedText() const
{
    // Without a record or an end time, fmtDate receives an empty QVariant.
    const QVariant at = m_event && m_event->endedAt ? QVariant(*m_event->endedAt) : QVariant();
    return app::tr(QStringLiteral("event_ended_on"), {{QStringLiteral("d"), fmtDate(at)}});
}

QString EventDetailScreenState::infoLine() const
{
    return m_event ? eventInfoLine(*m_event) : QString();
}

QString EventDetailScreenState::donePill() const
{
    return app::donePill(sessionStats(m_sessions.sessions()));
}

QString EventDetailScreenState::durationPill() const
{
    return app::durationPill(sessionStats(m_sessions.sessions()));
}

QVariantMap EventDetailScreenState::notes() const
{
    QVariantMap card = meetingCard(m_sessions.sessions(), viewer());
    // With no meeting detail held, the summary is an empty object, so hasSummary is false and the
    // point list is empty.
    const QJsonObject summary = m_detail ? m_detail->raw.value(QLatin1String("summary")).toObject() : QJsonObject();
    card.insert(QStringLiteral("hasSummary"), !summary.isEmpty());
    card.insert(QStringLiteral("tldr"), textForm(summary.value(QLatin1String("tldr"))));
    QStringList points;
    for (const QJsonValue &p : summary.value(QLatin1String("points")).toArray())
        points << textForm(p);
    card.insert(QStringLiteral("points"), points);
    return card;
}

QVariantMap EventDetailScreenState::summary() const
{
    // value_or supplies a default record before the first load.
    return eventSummaryCard(m_event.value_or(EventRecord()), sessionStats(m_sessions.sessions()).done, viewer());
}

QVariantMap EventDetailScreenState::taskBar() const
{
    return summaryTaskBar(m_event.value_or(EventRecord()), m_existing, viewer());
}

void EventDetailScreenState::setDocCount(int count)
{
    // The documents panel may report a newer count between loads; the next applied load overwrites
    // it with its own count.
    if (m_docCount == count)
        return;
    m_docCount = count;
    emit changed();
}

void EventDetailScreenState::start()
{
    // Only the first call loads; later loads come from the reload timer, refresh, retry and
    // tasksChanged.
    if (m_started)
        return;
    m_started = true;
    loadDetached();
}

QCoro::Task<> EventDetailScreenState::load(Cause cause)
{
    // The QPointer turns null if the page is destroyed while a request is awaited, which the check
    // after the awaits relies on.
    QPointer<EventDetailScreenState> self(this);
    Api &api = m_api;
    // All three are under way before the first is awaited.
    auto sessionsRequest = api.sessions(m_eventId);
    auto catalogRequest = api.taskCatalog(m_eventId);
    auto docsRequest = docCountOrNone(api.docs(m_eventId));
    // Only the first failure is kept, but each request is still awaited, so the load ends only
    // after all three have finished.
    std::exception_ptr failure;
    QJsonObject reply;
    QJsonObject catalog;
    try {
        const QJsonValue sessions = co_await std::move(sessionsRequest);
        reply = sessions.toObject();
        // A reply without an event object is a failure, because applyLoad builds the record from
        // it.
        if (!reply.value(QLatin1String("event")).isObject())
            throw ApiReplyError("the sessions reply holds no event");
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        const QJsonValue value = co_await std::move(catalogRequest);
        catalog = value.toObject();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    const int docs = co_await std::move(docsRequest);
    // A destroyed page gets nothing applied and no signal.
    if (!self)
        co_return;
    // failed() is true only while nothing is loaded, so a failed reload leaves the loaded content
    // on screen and shows no error view.
    if (failure) {
        // The page keeps what it showed; no timer, so polling stops here.
        qCInfo(lcEventPage) << "event load failed:" << errText(failure);
        m_failed = true;
        emit changed();
        emit loadApplied();
        co_return;
    }
    applyLoad(
        reply.value(QLatin1String("event")).toObject(), reply.value(QLatin1String("items")).toArray(), catalog, docs);
    // single() now reads the freshly applied record. The detail request runs on after this load
    // ends; meetingDetailSettled reports when it has finished.
    if (single()) {
        auto detail = loadMeetingDetail(cause == Cause::Refresh);
        Q_UNUSED(detail); // applies through `this` while the page lives
    }
    // Re-armed after every successful load, which replaces any timer still pending.
    armReload();
    emit loadApplied();
}

void EventDetailScreenState::applyLoad(
    const QJsonObject &event, const QJsonArray &items, const QJsonObject &catalog, int docs)
{
    // The record's kind sets the tab count: 3 for a single meeting, otherwise 4. When it changes,
    // the current tab falls back to 0, since for example tab 3 does not exist among 3 tabs.
    EventRecord record = EventRecord::fromJson(event);
    const bool wasSingleKind = record.single();
    const int tabs = wasSingleKind ? 3 : 4;
    if (tabs != m_tabCount) {
        m_tabCount = tabs;
        m_currentTab = 0;
        emit tabsChanged();
    }
    QList<SessionRecord> rows;
    for (const QJsonValue &v : items)
        rows << SessionRecord::fromJson(v.toObject());
    m_event = std::move(record);
    m_sessions.setSessions(rows);
    m_openTasks = intOf(catalog, "open");
    // Bumped on every applied load; the task list reads it as its reload counter.
    ++m_loadCount;
    // Overwrites any count the documents panel reported since the last load.
    m_docCount = docs;
    m_existing = normTaskSet(catalog.value(QLatin1String("texts")).toArray().toVariantList());
    m_failed = false;
    emit changed();
}

void EventDetailScreenState::armReload()
{
    // Cancelling first keeps at most one reload pending, even when a refresh runs while the timer
    // is armed.
    m_clock.cancel(m_timer);
    m_timer = 0;
    // For example, one session still being worked on arms a 6 s reload; once nothing is busy, no
    // timer is set and polling stops.
    bool busy = m_summarizing;
    for (const SessionRecord &s : m_sessions.sessions())
        busy = busy || s.busy();
    if (!busy)
        return;
    // The id is cleared before loading so that reloadArmed() reads false while the triggered load
    // runs.
    m_timer = m_clock.singleShot(kReloadMs, this, [this] {
        m_timer = 0;
        loadDetached();
    });
}

QCoro::Task<> EventDetailScreenState::loadMeetingDetail(bool force)
{
    const QList<SessionRecord> &rows = m_sessions.sessions();
    // Only a finished first session has a detail; otherwise any held detail is dropped, which
    // clears the summary from the notes.
    if (rows.isEmpty() || rows.first().status != SessionStatus::Done) {
        if (m_detail) {
            m_detail.reset();
            emit changed();
        }
        co_return;
    }
    const QString id = rows.first().id;
    // A held detail of the same finished session is kept unless forced, as it is after a refresh.
    if (!force && m_detail) {
        const SessionRecord &held = m_detail->session;
        if (held.id == id && held.status == SessionStatus::Done)
            co_return;
    }
    QPointer<EventDetailScreenState> self(this);
    QJsonValue reply;
    try {
        // On failure the reply stays undefined, so the detail held before is kept.
        auto request = m_api.session(id);
        reply = co_await std::move(request);
    } catch (const std::exception &e) {
        // The notes then show the card without a summary.
        qCInfo(lcEventPage) << "meeting detail failed:" << e.what();
    }
    if (!self)
        co_return;
    if (reply.isObject()) {
        m_detail = SessionDetail::fromJson(reply.toObject());
        emit changed();
    }
    // Also emitted after a failed request, but not after the early returns above.
    emit meetingDetailSettled();
}

void EventDetailScreenState::loadDetached(Cause cause)
{
    auto running = load(cause); // ends by itself; its results apply through `this`
    Q_UNUSED(running);
}

void EventDetailScreenState::tasksChanged()
{
    loadDetached();
}

void EventDetailScreenState::toast(const QString &message, bool error)
{
    m_toasts.show(message, error);
}

QCoro::QmlTask EventDetailScreenState::refresh()
{
    // Both run one load as a task QML can await; refresh forces the meeting detail to be fetched
    // again, retry does not.
    return qmlFlow(this, &EventDetailScreenState::load, Cause::Refresh);
}

QCoro::QmlTask EventDetailScreenState::retry()
{
    return qmlFlow(this, &EventDetailScreenState::load, Cause::Plain);
}

} // namespace quillory::app
