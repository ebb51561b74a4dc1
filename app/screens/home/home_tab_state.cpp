/*
 * Holds the home tab's data and the QML lists built from it. load() asks the service for the
 * dashboard, tasks and events together. Only a dashboard failure counts as an error; a failed list
 * becomes empty. A successful load replaces all three and, while sessions are active, arms a timed
 * reload. rebuild() turns the held data into the due, upcoming, figure and active lists and emits
 * changed(). It runs at construction, on a language or user change, and after each load. The row
 * actions open dialogs or pages, and load again when they end.
 */
#include "home_tab_state.h"

#include "api.h"
#include "api_error.h"
#include "app_log.h"
#include "app_services.h"
#include "core/clock.h"
#include "i18n.h"
#include "navigation.h"
#include "open_notification_target.h"
#include "qml_flow.h"
#include "toast_queue.h"

#include "shorthands.h"
#include <QLoggingCategory>

namespace quillory::app {

namespace {
QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

// A list request whose failure counts as an empty list.
QCoro::Task<QJsonArray> orEmpty(QCoro::Task<QJsonArray> request)
{
    try {
        QJsonArray items = co_await std::move(request);
        co_return items;
    } catch (const std::exception &e) {
        qCInfo(lcHome) << "list request failed:" << e.what();
    }
    // A std::exception from the request ends here, so awaiting an orEmpty task does not throw it.
    co_return QJsonArray();
}
} // namespace

HomeTabState::HomeTabState(QObject *parent)
    : HomeTabState(services(), parent)
{
}

HomeTabState::HomeTabState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
    , m_clock(services.clock())
    , m_i18n(services.i18n())
    , m_nav(services.navigator())
    , m_toasts(services.toasts())
{
    // Captions and the greeting follow the interface language and the user.
    connect(&m_i18n, &I18n::langChanged, this, &HomeTabState::rebuild);
    connect(&m_api, &Api::userChanged, this, &HomeTabState::rebuild);
    // Builds the lists at once, so QML has tiles and captions before the first load ends.
    rebuild();
}

HomeTabState::~HomeTabState()
{
    // The timer's lambda uses this, so the timer is cancelled before the object goes.
    m_clock.cancel(m_timer);
}

void HomeTabState::setContext(QQuickItem *context)
{
    if (m_context == context)
        return;
    m_context = context;
    emit contextChanged();
}

TaskDialogs &HomeTabState::dialogs()
{
    // Made on first use, with the context item held at that moment.
    if (!m_dialogs)
        m_dialogs = std::make_shared<KitTaskDialogs>(m_context.data());
    return *m_dialogs;
}

QString HomeTabState::greeting() const
{
    return app::tr(QStringLiteral("hello"), {{QStringLiteral("n"), text(m_api.user(), "name")}});
}

QString HomeTabState::avatar() const
{
    return avatarLetter(text(m_api.user(), "name"));
}

QCoro::Task<> HomeTabState::load()
{
    // Only the newest started load applies its result. For example, if a timed reload and a
    // pull-to-refresh overlap, only the later one applies.
    const quint64 number = ++m_started;
    QPointer<HomeTabState> self(this);
    Api &api = m_api;
    // All three are under way before the first is awaited.
    auto dashboard = api.home();
    auto tasks = orEmpty(api.tasks());
    auto events = orEmpty(api.events());
    std::optional<QJsonObject> record;
    std::exception_ptr failure;
    try {
        const QJsonValue reply = co_await std::move(dashboard);
        // A reply that is not an object counts as a failure, like any thrown error.
        if (!reply.isObject())
            throw ApiError(0, QStringLiteral("bad_reply"));
        record = reply.toObject();
    } catch (...) {
        failure = std::current_exception();
    }
    // Both lists are awaited even when the dashboard failed, because their requests are already
    // running.
    const QJsonArray taskList = co_await std::move(tasks);
    const QJsonArray eventList = co_await std::move(events);
    if (!self || number != m_started)
        co_return;
    if (failure) {
        // The earlier data and a pending reload stay as they were.
        m_error = errText(failure);
        qCInfo(lcHome) << "dashboard load failed:" << m_error;
    } else {
        m_dashboard = record;
        m_tasks = taskList;
        m_events = eventList;
        m_error.clear();
        armReload();
    }
    // rebuild runs in both cases, so a new error text is published too. loadApplied tells the view
    // that a load has ended.
    rebuild();
    emit loadApplied();
}

void HomeTabState::armReload()
{
    m_clock.cancel(m_timer);
    m_timer = 0;
    // armReload runs only after a successful load, so m_dashboard holds a value here. With no
    // active sessions, no reload is armed.
    if (m_dashboard->value(QLatin1String("active")).toArray().isEmpty())
        return;
    m_timer = m_clock.singleShot(kReloadMs, this, [this] {
        m_timer = 0;
        auto running = load(); // ends by itself; its results apply through `this`
        Q_UNUSED(running);
    });
}

void HomeTabState::rebuild()
{
    // Today is read from the clock on each rebuild, so the day counts follow the current date.
    const QDate today = m_clock.now().date();
    const QString lang = m_i18n.lang();
    const DueTasks due = dueTasks(m_tasks, today);
    m_overdue = due.overdue;
    m_dueTasks = due.shown;
    m_due.clear();
    for (const QJsonObject &t : due.shown) {
        m_due << QVariantMap{{QStringLiteral("id"), text(t, "id")}, {QStringLiteral("text"), text(t, "text")},
            {QStringLiteral("dueAt"), t.value(QLatin1String("dueAt")).toVariant()},
            {QStringLiteral("event"), text(t, "event")}};
    }
    m_upcomingRows = upcomingEvents(m_events, today, lang);
    m_upcoming.clear();
    for (const UpcomingRow &row : m_upcomingRows) {
        m_upcoming << QVariantMap{{QStringLiteral("id"), text(row.event, "id")},
            {QStringLiteral("name"), text(row.event, "name")}, {QStringLiteral("day"), row.day},
            {QStringLiteral("month"), row.month}, {QStringLiteral("sub"), row.sub}, {QStringLiteral("pill"), row.pill},
            {QStringLiteral("pillTone"), row.pillTone}, {QStringLiteral("single"), row.single}};
    }
    // Before any successful load the dashboard is empty: the figures show zeros and the active
    // list is empty.
    const QJsonObject dashboard = m_dashboard.value_or(QJsonObject());
    m_figures = figureTiles(dashboard.value(QLatin1String("stats")).toObject(), m_overdue);
    m_active.clear();
    for (const QJsonValue &v : dashboard.value(QLatin1String("active")).toArray()) {
        const QJsonObject s = v.toObject();
        const QJsonValue progress = s.value(QLatin1String("progress"));
        m_active << QVariantMap{{QStringLiteral("id"), text(s, "id")}, {QStringLiteral("title"), text(s, "title")},
            {QStringLiteral("status"), text(s, "status")}, {QStringLiteral("event"), text(s, "event")},
            {QStringLiteral("progress"), progress.isDouble() ? progress.toDouble() : 0.0},
            {QStringLiteral("bar"), text(s, "status") != QLatin1String("RECORDING")}};
    }
    emit changed();
}

QCoro::Task<> HomeTabState::editTask(int row)
{
    // row indexes m_dueTasks, which rebuild keeps in the same order as the due list given to QML.
    if (row < 0 || row >= m_dueTasks.size())
        co_return;
    // Copied before the dialog is awaited, because a rebuild in the meantime can replace
    // m_dueTasks.
    const QJsonObject task = m_dueTasks.at(row);
    QPointer<HomeTabState> self(this);
    auto editing = dialogs().editTask(task);
    const auto saved = co_await std::move(editing);
    // A load follows only when the dialog's answer is present and true.
    if (self && saved && *saved) {
        auto again = self->load();
        co_await std::move(again);
    }
}

QCoro::Task<> HomeTabState::deleteTask(int row)
{
    if (row < 0 || row >= m_dueTasks.size())
        co_return;
    const QJsonObject task = m_dueTasks.at(row);
    QPointer<HomeTabState> self(this);
    auto asking = dialogs().confirm(
        app::tr(QStringLiteral("delete")), app::tr(QStringLiteral("delete_task")), text(task, "text"));
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    try {
        auto request = m_api.deleteTask(text(task, "id"));
        co_await std::move(request);
    } catch (...) {
        const QString message = errText(std::current_exception());
        // The toast is shown only while the object lives, because m_toasts is reached through it.
        if (self)
            m_toasts.show(message, true);
        co_return;
    }
    if (!self)
        co_return;
    // A success toast, then a fresh load so the deleted task leaves the lists.
    m_toasts.show(app::tr(QStringLiteral("deleted")));
    {
        auto again = self->load();
        co_await std::move(again);
    }
}

QCoro::Task<> HomeTabState::openSession(int row)
{
    if (row < 0 || row >= m_active.size())
        co_return;
    // The id and title come from the active row built in rebuild().
    const QVariantMap s = m_active.at(row).toMap();
    QPointer<HomeTabState> self(this);
    auto page = m_nav.push(sessionPageUrl(),
        {{QStringLiteral("sessionId"), s.value(QStringLiteral("id"))},
            {QStringLiteral("title"), s.value(QStringLiteral("title"))}});
    co_await std::move(page);
    if (self) {
        auto again = self->load();
        co_await std::move(again);
    }
}

QCoro::Task<> HomeTabState::openEvent(int row)
{
    if (row < 0 || row >= m_upcomingRows.size())
        co_return;
    // The reference is used only before the push is awaited; a rebuild while the page is open can
    // replace m_upcomingRows.
    const UpcomingRow &event = m_upcomingRows.at(row);
    QPointer<HomeTabState> self(this);
    auto page = m_nav.push(eventPageUrl(),
        {{QStringLiteral("eventId"), text(event.event, "id")}, {QStringLiteral("name"), text(event.event, "name")},
            {QStringLiteral("single"), event.single}});
    co_await std::move(page);
    if (self) {
        auto again = self->load();
        co_await std::move(again);
    }
}

QCoro::QmlTask HomeTabState::reload()
{
    // These QML entry points wrap the coroutines through qmlFlow, so the view can await them.
    return qmlFlow(this, &HomeTabState::load);
}

QCoro::QmlTask HomeTabState::edit(int row)
{
    return qmlFlow(this, &HomeTabState::editTask, row);
}

QCoro::QmlTask HomeTabState::remove(int row)
{
    return qmlFlow(this, &HomeTabState::deleteTask, row);
}

QCoro::QmlTask HomeTabState::showSession(int row)
{
    return qmlFlow(this, &HomeTabState::openSession, row);
}

QCoro::QmlTask HomeTabState::showEvent(int row)
{
    return qmlFlow(this, &HomeTabState::openEvent, row);
}

} // namespace quillory::app
