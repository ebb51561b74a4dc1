/*
 * Backs the finished session's summary tab from a detail JSON object. setDetail stores the detail,
 * refreshes the to-do model and recomputes the ordered card list; the getters read the stored
 * summary on each call. tick updates the stored to-do at once and then sends it to the service.
 * makeTasks fetches the event's tasks and opens the create-tasks sheet, through an injected opener
 * or the kit's sheet. Both check a QPointer to themselves after awaiting, before they toast.
 */
#include "session_summary_state.h"

#include "api.h"
#include "app_services.h"
#include "i18n.h"
#include "norm_task.h"
#include "qml_flow.h"
#include "shorthands.h"
#include "summary_export.h"
#include "task_entry.h"
#include "toast_queue.h"

#include <QJsonArray>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSummary, "quillory.summary")

namespace quillory::app {
namespace {
// A missing key or a value that is not an array gives an empty array, so callers can loop without
// checks.
QJsonArray listOf(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toArray();
}

QStringList textsOf(const QJsonArray &list)
{
    QStringList texts;
    for (const QJsonValue &value : list)
        texts << textOf(value);
    return texts;
}

// Adapts the kit's create-tasks sheet to the opener interface, always with "session" as the
// source.
class KitTaskSheet final : public TaskSheetOpener {
public:
    explicit KitTaskSheet(QPointer<QQuickItem> context)
        : m_context(std::move(context))
    {
    }
    QCoro::Task<std::optional<qint64>> open(
        QString eventId, QVariantList items, QSet<QString> existing, QString sessionId) override
    {
        const QString source = QStringLiteral("session");
        auto sheet = showCreateTasks(m_context.data(), eventId, source, items, existing, sessionId);
        const auto made = co_await std::move(sheet);
        co_return made;
    }

private:
    QPointer<QQuickItem> m_context;
};
} // namespace

QStringList summaryCards(const QJsonObject &detail)
{
    const QJsonValue summaryValue = detail.value(QLatin1String("summary"));
    if (!summaryValue.isObject())
        return {QStringLiteral("no_summary")};
    const QJsonObject summary = summaryValue.toObject();
    const QJsonObject session = detail.value(QLatin1String("session")).toObject();
    const bool readOnly = detail.value(QLatin1String("access")).toString() == QLatin1String("viewer");
    QStringList cards{QStringLiteral("head")};
    if (!readOnly)
        cards << QStringLiteral("listen");
    if (textOf(session.value(QLatin1String("error"))).startsWith(QLatin1String("partial_")))
        cards << QStringLiteral("partial");
    cards << QStringLiteral("tldr");
    if (!listOf(summary, "points").isEmpty())
        cards << QStringLiteral("points");
    cards << QStringLiteral("todos");
    for (const char *key : {"sections", "article", "quotes", "keywords"}) {
        const QJsonValue value = summary.value(QLatin1String(key));
        // An array counts when it is non-empty and any other value counts when its text is
        // non-empty, so an empty article string adds no card.
        const bool present = value.isArray() ? !value.toArray().isEmpty() : !textOf(value).isEmpty();
        if (present)
            cards << QLatin1String(key);
    }
    cards << QStringLiteral("ask");
    return cards;
}

SessionSummaryState::SessionSummaryState(QObject *parent)
    : SessionSummaryState(services(), parent)
{
}

SessionSummaryState::SessionSummaryState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
{
}

SessionSummaryState::~SessionSummaryState() = default;

void SessionSummaryState::setDetail(const QJsonObject &detail)
{
    m_detail = detail;
    // The to-do model is refreshed on every call, but cardsChanged fires only when the card list
    // differs, so a reload with the same shape keeps the cards.
    m_todos.setTodos(listOf(summary(), "todos"));
    emit changed();
    const QStringList cards = summaryCards(detail);
    if (cards != m_cards) {
        m_cards = cards;
        emit cardsChanged();
    }
}

QJsonObject SessionSummaryState::summary() const
{
    return m_detail.value(QLatin1String("summary")).toObject();
}

QString SessionSummaryState::sessionValue(const char *key) const
{
    return textOf(m_detail.value(QLatin1String("session")).toObject().value(QLatin1String(key)));
}

QString SessionSummaryState::tldr() const
{
    return textOf(summary().value(QLatin1String("tldr")));
}

QStringList SessionSummaryState::points() const
{
    return textsOf(listOf(summary(), "points"));
}

bool SessionSummaryState::canTick() const
{
    // Any access other than "viewer", a missing field included, allows ticking.
    return m_detail.value(QLatin1String("access")).toString() != QLatin1String("viewer");
}

QVariantList SessionSummaryState::sections() const
{
    QVariantList sections;
    for (const QJsonValue &value : listOf(summary(), "sections")) {
        const QJsonObject section = value.toObject();
        sections << QVariantMap{{QStringLiteral("t"), textOf(section.value(QLatin1String("t")))},
            {QStringLiteral("title"), textOf(section.value(QLatin1String("title")))},
            {QStringLiteral("bullets"), textsOf(listOf(section, "bullets"))}};
    }
    return sections;
}

QString SessionSummaryState::article() const
{
    return textOf(summary().value(QLatin1String("article")));
}

QVariantList SessionSummaryState::quotes() const
{
    QVariantList quotes;
    for (const QJsonValue &value : listOf(summary(), "quotes")) {
        const QJsonObject quote = value.toObject();
        quotes << QVariantMap{{QStringLiteral("text"), textOf(quote.value(QLatin1String("text")))},
            {QStringLiteral("t"), textOf(quote.value(QLatin1String("t")))}};
    }
    return quotes;
}

QStringList SessionSummaryState::keywords() const
{
    return textsOf(listOf(summary(), "keywords"));
}

void SessionSummaryState::setTaskSheetOpener(std::unique_ptr<TaskSheetOpener> opener)
{
    m_opener = std::move(opener);
}

QCoro::Task<void> SessionSummaryState::tick(int position, bool done)
{
    QJsonObject summary = this->summary();
    QJsonArray todos = listOf(summary, "todos");
    // An out-of-range position returns before anything changes, so a stale index leaves the list
    // untouched.
    if (position < 0 || position >= todos.size())
        co_return;
    QJsonObject todo = todos[position].toObject();
    todo.insert(QStringLiteral("done"), done);
    todos[position] = todo;
    summary.insert(QStringLiteral("todos"), todos);
    // The stored detail and the model are updated before the request, so the tick shows at once. A
    // failed request does not undo them; it only shows a toast.
    m_detail.insert(QStringLiteral("summary"), summary);
    m_todos.setDone(position, done);

    // The object can be destroyed while the request is awaited, so the guard is checked before
    // toasting.
    QPointer<SessionSummaryState> self(this);
    const QString id = sessionValue("id");
    try {
        auto sending = m_api.toggleTodo(id, position, done);
        co_await std::move(sending);
    } catch (const std::exception &error) {
        qCInfo(lcSummary) << "ticking a to-do failed:" << error.what();
        if (self)
            toast(errText(error), true);
    }
}

QCoro::Task<void> SessionSummaryState::makeTasks(QPointer<QQuickItem> context)
{
    QPointer<SessionSummaryState> self(this);
    const QString eventId = sessionValue("eventId");
    const QString sessionId = sessionValue("id");
    const QJsonArray todos = listOf(summary(), "todos");
    QVariantList existingTexts;
    try {
        auto fetching = m_api.tasks(eventId);
        const QJsonArray tasks = co_await std::move(fetching);
        for (const QJsonValue &task : tasks)
            existingTexts << textOf(task.toObject().value(QLatin1String("text")));
    } catch (const std::exception &error) {
        // The sheet still opens; it only cannot mark what exists already.
        qCInfo(lcSummary) << "fetching the event's tasks failed:" << error.what();
    }
    // Stops if the state was destroyed during the fetch, before the sheet is built.
    if (!self)
        co_return;
    QVariantList items;
    for (const QJsonValue &value : todos) {
        const QJsonObject todo = value.toObject();
        items << QVariantMap{{QStringLiteral("text"), textOf(todo.value(QLatin1String("text")))},
            {QStringLiteral("note"), textOf(todo.value(QLatin1String("note")))}};
    }
    // The existing task texts become the set the sheet uses to mark to-dos that were already made.
    const QSet<QString> existing = normTaskSet(existingTexts);
    KitTaskSheet kit(context);
    // The kit sheet lives only in this frame and is used only when no opener was injected.
    TaskSheetOpener &opener = m_opener ? *m_opener : static_cast<TaskSheetOpener &>(kit);
    auto sheet = opener.open(eventId, items, existing, sessionId);
    const std::optional<qint64> made = co_await std::move(sheet);
    // When the sheet gives none, no toast is shown.
    if (self && made)
        toast(app::tr(QStringLiteral("tasks_created"), {{QStringLiteral("n"), *made}}));
}

QCoro::QmlTask SessionSummaryState::setTodoDone(int position, bool done)
{
    return tick(position, done);
}

QCoro::QmlTask SessionSummaryState::createTasks(QQuickItem *context)
{
    // The context goes in as a QPointer, so a page item destroyed during the flow reads as null
    // instead of dangling.
    return qmlFlowOnce(this, "createTasks", &SessionSummaryState::makeTasks, QPointer<QQuickItem>(context));
}

} // namespace quillory::app
