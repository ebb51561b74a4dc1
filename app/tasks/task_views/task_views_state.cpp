/*
 * Holds the query of the task list (event, who, status, sort, direction, page and page size),
 * loads one page through Api::taskPage into m_model and works out the pager, segment and button
 * texts from the reply. Setters that change the query reset or move the page, emit queryChanged
 * and call load. The constructor's connections fan queryChanged, loadingChanged and errorChanged
 * out to pageChanged and textsChanged so that bindings refresh. Each load takes a sequence number,
 * and a reply whose number is no longer the newest is dropped.
 */
#include "task_views_state.h"

#include "api.h"
#include "api_error.h"
#include "app_log.h"
#include "i18n.h"
#include "json_numbers.h"
#include "task_record.h"

#include <QJsonArray>
#include <QPointer>

namespace quillory::app {

TaskViewsState::TaskViewsState(Api &api, I18n &i18n, ToastQueue &toasts, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_i18n(i18n)
    , m_toasts(toasts)
{
    // queryChanged emits pageChanged and textsChanged, and pageChanged emits textsChanged again;
    // loadingChanged and errorChanged reach pageChanged, so canPrev, canNext and empty follow
    // them.
    connect(&m_i18n, &I18n::langChanged, this, &TaskViewsState::textsChanged);
    connect(this, &TaskViewsState::pageChanged, this, &TaskViewsState::textsChanged);
    connect(this, &TaskViewsState::queryChanged, this, &TaskViewsState::textsChanged);
    connect(this, &TaskViewsState::queryChanged, this, &TaskViewsState::pageChanged);
    connect(this, &TaskViewsState::loadingChanged, this, &TaskViewsState::pageChanged);
    connect(this, &TaskViewsState::errorChanged, this, &TaskViewsState::pageChanged);
}

void TaskViewsState::setContext(QQuickItem *context)
{
    if (context == m_context)
        return;
    m_context = context;
    emit contextChanged();
}

void TaskViewsState::setShowEvent(bool show)
{
    if (show == m_showEvent)
        return;
    m_showEvent = show;
    emit showEventChanged();
}

void TaskViewsState::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    emit readOnlyChanged();
}

TaskDialogs &TaskViewsState::dialogs()
{
    // Made on first use over the context set at that time; a later setContext does not replace an
    // existing one, while setDialogs installs another.
    if (!m_dialogs)
        m_dialogs = std::make_shared<KitTaskDialogs>(m_context.data());
    return *m_dialogs;
}

QVariantList TaskViewsState::segments() const
{
    // A status missing from the counts shows 0.
    auto count = [this](const QString &key) { return QString::number(m_counts.value(key).toInt()); };
    auto option = [](const QString &value, const QString &label) {
        return QVariantMap{{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
    };
    QVariantList out{option(QStringLiteral("all"),
        m_i18n.t(QStringLiteral("tasks_all")) + QStringLiteral(" (") + count(QStringLiteral("all")) + u')')};
    for (const QString &s : taskStatuses())
        out << option(s, m_i18n.t(taskStatusKey(s)) + QStringLiteral(" (") + count(s) + u')');
    return out;
}

QString TaskViewsState::rangeOf(int page, int pageSize, int total)
{
    // E.g. page 2 of 25 over 30 tasks: from is 26 and to is qBound(0, 50, 30) = 30, giving "26–30
    // / 30"; with no tasks it gives "0–0 / 0".
    const int from = total == 0 ? 0 : (page - 1) * pageSize + 1;
    const int to = qBound(0, page * pageSize, total);
    return QString::number(from) + QChar(0x2013) + QString::number(to) + QStringLiteral(" / ") + QString::number(total);
}

QString TaskViewsState::rangeText() const
{
    return rangeOf(m_page, m_pageSize, m_total);
}

QString TaskViewsState::sortLabel(const QString &key) const
{
    if (key == QLatin1String("createdAt"))
        return m_i18n.t(QStringLiteral("m_created"));
    if (key == QLatin1String("dueAt"))
        return m_i18n.t(QStringLiteral("due_date"));
    if (key == QLatin1String("status"))
        return m_i18n.t(QStringLiteral("task_status"));
    if (key == QLatin1String("text"))
        return m_i18n.t(QStringLiteral("new_task"));
    if (key == QLatin1String("event"))
        return m_i18n.t(QStringLiteral("task_event"));
    // Any unlisted key, assignee included, gets the assignee label.
    return m_i18n.t(QStringLiteral("task_assignee"));
}

QString TaskViewsState::sortText() const
{
    return sortLabel(m_sort) + u' ' + (m_direction == QLatin1String("asc") ? QChar(0x2191) : QChar(0x2193));
}

QString TaskViewsState::pageSizeText() const
{
    return m_i18n.t(QStringLiteral("m_per_page"), {{QStringLiteral("n"), m_pageSize}});
}

void TaskViewsState::setInputs(const QString &eventId, const QString &who, int reloadCount)
{
    // A changed reloadCount alone reloads the same page; the first call never resets the page
    // because no inputs were held yet.
    if (m_hasInputs && eventId == m_eventId && who == m_who && reloadCount == m_reloadCount)
        return;
    const bool restart = m_hasInputs && (eventId != m_eventId || who != m_who);
    m_hasInputs = true;
    m_eventId = eventId;
    m_who = who;
    m_reloadCount = reloadCount;
    if (restart)
        m_page = 1;
    emit inputsChanged();
    emit queryChanged();
    load();
}

void TaskViewsState::setStatus(const QString &status)
{
    // No equality check: picking the same status still reloads from page 1.
    m_status = status;
    m_page = 1;
    emit queryChanged();
    load();
}

void TaskViewsState::prev()
{
    // canPrev and canNext are false while a load runs, so paging waits for it to end.
    if (!canPrev())
        return;
    --m_page;
    emit queryChanged();
    load();
}

void TaskViewsState::next()
{
    if (!canNext())
        return;
    ++m_page;
    emit queryChanged();
    load();
}

void TaskViewsState::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void TaskViewsState::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}

void TaskViewsState::applyPage(const QJsonObject &reply)
{
    QList<TaskRecord> tasks;
    for (const QJsonValue &v : reply.value(QLatin1String("items")).toArray())
        tasks << TaskRecord::fromJson(v.toObject());
    m_model.setTasks(tasks);
    m_total = intOf(reply, "total");
    m_totalPages = intOf(reply, "totalPages", 1);
    // The reply's values replace the local ones; a missing totalPages gives one page and a missing
    // page keeps the present one.
    m_page = intOf(reply, "page", m_page);
    // Counts as ints once, so that no reader casts a service double.
    m_counts.clear();
    const QJsonObject counts = reply.value(QLatin1String("counts")).toObject();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        m_counts.insert(it.key(), int(integerOf(it.value(), 0, 0, INT_MAX)));
    emit queryChanged();
}

QCoro::Task<> TaskViewsState::load()
{
    // Numbered before the request, so a reply that arrives after a newer load has started is
    // dropped.
    const int seq = ++m_seq;
    setError(QString());
    setLoading(true);
    QPointer<TaskViewsState> self(this);
    try {
        auto asking = m_api.taskPage(m_page, m_pageSize, m_who, m_status, m_sort, m_direction, m_eventId);
        const QJsonValue reply = co_await std::move(asking);
        // A stale reply leaves loading on, because the newer load will turn it off.
        if (!self || seq != m_seq)
            co_return;
        applyPage(reply.toObject());
        emit countsLoaded(m_counts);
    } catch (const std::exception &e) {
        if (!self || seq != m_seq)
            co_return;
        qCInfo(lcTasks) << "task page failed:" << e.what();
        // The failure becomes the error property through errText, and the rows already shown stay
        // as they were.
        setError(errText(e));
    }
    setLoading(false);
}

} // namespace quillory::app
