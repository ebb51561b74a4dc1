/*
 * Builds and submits the bulk task creation sheet. start() turns the given items into rows once,
 * marks those whose normalised text is in `existing` as created, and starts loading the members.
 * Edits go through CreateTaskRows, whose edited signal refreshes count, showToggle and allPicked.
 * create() sends the kept rows through the Api and either returns the count or sets the banner;
 * createTask() wraps it for QML.
 */
#include "create_tasks_state.h"

#include "api.h"
#include "api_error.h"
#include "app_services.h"
#include "i18n.h"
#include "norm_task.h"

#include "shorthands.h"
#include <QJsonArray>
#include <QPointer>

namespace quillory::app {
namespace {
CreateTaskRow ownRow(bool autoFocus)
{
    CreateTaskRow r;
    // The details get no parent here; the model takes them over in reset or append.
    r.details = new TaskDetails(services().i18n());
    r.own = true;
    r.autoFocus = autoFocus;
    return r;
}
} // namespace

CreateTasksState::CreateTasksState(QObject *parent)
    : CreateTasksState(services(), parent)
{
}

CreateTasksState::CreateTasksState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
{
    connect(&m_rows, &CreateTaskRows::edited, this, &CreateTasksState::countChanged);
}

int CreateTasksState::count() const
{
    int n = 0;
    for (const CreateTaskRow &r : m_rows.rows())
        n += r.picked && !r.created && !r.text.trimmed().isEmpty() ? 1 : 0;
    return n;
}

int CreateTasksState::selectable() const
{
    int n = 0;
    for (const CreateTaskRow &r : m_rows.rows())
        n += r.created ? 0 : 1;
    return n;
}

bool CreateTasksState::allPicked() const
{
    // A sheet with no selectable rows (all created) is not all picked, so toggleAll then tries to
    // tick, which changes nothing.
    bool any = false;
    for (const CreateTaskRow &r : m_rows.rows()) {
        if (r.created)
            continue;
        if (!r.picked)
            return false;
        any = true;
    }
    return any;
}

QString CreateTasksState::titleKey() const
{
    return m_source == QLatin1String("manual") ? QStringLiteral("new_task") : QStringLiteral("create_tasks_title");
}

void CreateTasksState::start(const QString &eventId, const QString &source, const QVariantList &items,
    const QStringList &existing, const QString &sessionId)
{
    start(eventId, source, items, QSet<QString>(existing.begin(), existing.end()), sessionId);
}

void CreateTasksState::start(
    QString eventId, QString source, QVariantList items, QSet<QString> existing, QString sessionId)
{
    // Later calls are ignored, so a second start never replaces rows the user has edited.
    if (m_started)
        return;
    m_started = true;
    m_eventId = std::move(eventId);
    m_source = std::move(source);
    m_sessionId = std::move(sessionId);
    m_fromItems = !items.isEmpty();
    QList<CreateTaskRow> rows;
    for (const QVariant &v : items) {
        const QVariantMap item = v.toMap();
        CreateTaskRow r;
        r.text = item.value(QStringLiteral("text")).toString();
        const QVariant note = item.value(QStringLiteral("note"));
        // A null note becomes an empty string.
        r.details = new TaskDetails(services().i18n(), {}, note.isNull() ? QString() : note.toString());
        // A created row starts with picked false; count and items skip it either way.
        r.created = existing.contains(normTask(r.text));
        r.picked = !r.created;
        rows << r;
    }
    // With no items, the sheet starts with one empty own row that does not take the focus.
    if (rows.isEmpty())
        rows << ownRow(false);
    m_rows.reset(rows);
    emit started();
    m_members.load();
}

void CreateTasksState::toggleAll()
{
    // For example, three selectable rows with one unticked: allPicked is false, so all three get
    // ticked.
    const bool pick = !allPicked();
    for (int i = 0; i < m_rows.rows().size(); ++i)
        m_rows.setPicked(i, pick);
}

void CreateTasksState::addOwn()
{
    // Only a sheet with more rows than this one hands the new row the focus.
    m_rows.append(ownRow(m_rows.rowCount() >= 1));
}

QJsonArray CreateTasksState::items() const
{
    QJsonArray out;
    for (const CreateTaskRow &r : m_rows.rows()) {
        const QString text = r.text.trimmed();
        if (!r.picked || r.created || text.isEmpty())
            continue;
        QJsonObject item{{QStringLiteral("text"), text}};
        // The detail keys are merged after the text, so a "text" key from the details would
        // replace the trimmed text.
        const QJsonObject details = r.details->toJson(m_members.canAssign());
        for (auto it = details.begin(); it != details.end(); ++it)
            item.insert(it.key(), it.value());
        out.append(item);
    }
    return out;
}

void CreateTasksState::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}

QCoro::Task<std::optional<qint64>> CreateTasksState::create()
{
    const QJsonArray kept = items();
    if (kept.isEmpty()) {
        setError(app::tr(QStringLiteral("select_none")));
        co_return std::nullopt;
    }
    // The guard lets the coroutine notice that the state was destroyed during the request; after
    // that, no member is touched.
    QPointer<CreateTasksState> self(this);
    qint64 made = 0;
    try {
        made = co_await m_api.createTasks(m_eventId, m_source, kept, m_sessionId);
    } catch (const std::exception &e) {
        if (self)
            setError(errText(e));
        co_return std::nullopt;
    }
    if (!self)
        co_return std::nullopt;
    emit created(made);
    co_return made;
}

QCoro::QmlTask CreateTasksState::createTask()
{
    // The object goes in as a QPointer and is checked before use, so a state destroyed before the
    // task runs yields an invalid QVariant.
    return [](QPointer<CreateTasksState> self) -> QCoro::Task<QVariant> {
        if (!self)
            co_return QVariant();
        const auto made = co_await self->create();
        // A failed or empty creation resolves to null in QML; success resolves to the created
        // count.
        co_return made ? QVariant(*made) : QVariant::fromValue(nullptr);
    }(QPointer<CreateTasksState>(this));
}

} // namespace quillory::app
