/*
 * Drives the files tab: full loads from offset 0 for the current scope and trimmed query, further
 * pages appended as the list nears its end, a delayed search and the add-files flow. Every full
 * load takes a new generation number, and a reply from an older generation is dropped. No page is
 * fetched while a full load runs, so answers for two different queries never mix in one list.
 * start() must run once before the tab follows FilesIntent, which can replace the scope and query
 * from outside. The dialogs are made on first use from the context item, unless one was handed in
 * through setDialogs().
 */
#include "files_tab_state.h"

#include "api.h"
#include "api_error.h"
#include "app_log.h"
#include "app_services.h"
#include "files_intent.h"
#include "i18n.h"
#include "json_numbers.h"
#include "qml_flow.h"

#include <QJsonObject>
#include <QLoggingCategory>

#include "shorthands.h"
#include <cmath>

namespace quillory::app {

FilesTabState::FilesTabState(QObject *parent)
    : FilesTabState(services(), parent)
{
}

FilesTabState::FilesTabState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
    , m_clock(services.clock())
    , m_filesIntent(services.filesIntent())
    , m_nav(services.navigator())
{
}

void FilesTabState::setContext(QQuickItem *context)
{
    // A KitFilesDialogs made earlier keeps the item it was built with; changing the context does
    // not reach it.
    if (m_context == context)
        return;
    m_context = context;
    emit contextChanged();
}

FilesDialogs &FilesTabState::dialogs()
{
    // Built on first use, so the context set from QML is in place by then.
    if (!m_dialogs)
        m_dialogs = std::make_shared<KitFilesDialogs>(m_context, m_nav);
    return *m_dialogs;
}

void FilesTabState::setLoadError(const QString &error)
{
    if (m_loadError == error)
        return;
    m_loadError = error;
    emit loadErrorChanged();
}

void FilesTabState::setLoadingMore(bool loading)
{
    if (m_loadingMore == loading)
        return;
    m_loadingMore = loading;
    emit loadingMoreChanged();
}

QString FilesTabState::emptyTitle() const
{
    // A non-blank query wins over the scope. For example, the query "  x " in the shared scope
    // gives files_no_match.
    if (!m_query.trimmed().isEmpty())
        return QStringLiteral("files_no_match");
    return m_scope == QLatin1String("shared") ? QStringLiteral("files_none_shared") : QStringLiteral("files_none");
}

QString FilesTabState::emptyText() const
{
    if (!m_query.trimmed().isEmpty())
        return {};
    return m_scope == QLatin1String("shared") ? QStringLiteral("files_none_shared_text")
                                              : QStringLiteral("files_none_text");
}

void FilesTabState::start()
{
    // Guards against connecting to FilesIntent twice.
    if (m_started)
        return;
    m_started = true;
    connect(&m_filesIntent, &FilesIntent::changed, this, &FilesTabState::takeIntent);
    // The tab is built only when first shown: a request set before that (the
    // shell heard it and shows this tab) is still pending and applies now.
    if (m_filesIntent.pending())
        takeIntent();
    else
        load();
    loadEvents();
}

void FilesTabState::takeIntent()
{
    FilesIntent &intent = m_filesIntent;
    // changed() may arrive when nothing is pending; the current scope and query then stay as they
    // are.
    if (!intent.pending())
        return;
    const QString q = intent.q();
    const QString scope = intent.scope();
    // Cleared at once, so a later changed() does not apply the same request again.
    intent.clear();
    // The request's own load replaces a search still waiting to run.
    m_clock.cancel(m_searchTimer);
    m_searchTimer = 0;
    m_scope = scope;
    m_query = q;
    emit currentScopeChanged();
    emit queryChanged();
    // query has no setter from QML, so the view learns the new field text through this signal.
    emit queryRequested(q);
    load();
}

QCoro::Task<> FilesTabState::load(bool keep)
{
    // Example: load A takes 3, then an edit starts load B with 4. When A's reply arrives, 3 != 4,
    // so it is dropped.
    const int generation = ++m_generation;
    m_fullLoading = generation;
    // With keep, as in refresh and after adding, the old rows stay visible until the reply
    // replaces them.
    if (!keep && m_hasFiles) {
        m_hasFiles = false;
        m_model.reset({});
        emit filesChanged();
    }
    // The object can be destroyed during the await. The QPointer tells whether it still exists,
    // and no member is read once it is gone.
    QPointer<FilesTabState> self(this);
    QJsonValue reply;
    QString error;
    try {
        reply = co_await m_api.files(m_scope, m_query.trimmed(), 0);
    } catch (const std::exception &e) {
        error = errText(e);
    }
    // A stale load also leaves m_fullLoading alone, because that now belongs to the newer load.
    if (!self || generation != m_generation)
        co_return;
    m_fullLoading = 0;
    if (!error.isEmpty()) {
        // On failure the list stays as it was after the load began: kept with keep, cleared
        // without it.
        setLoadError(error);
        co_return;
    }
    const QJsonObject page = reply.toObject();
    m_totalCount = int(integerOf(page.value(QLatin1String("total")), 0, 0, 1000000000));
    m_model.reset(page.value(QLatin1String("items")).toArray());
    m_hasFiles = true;
    setLoadError({});
    emit filesChanged();
}

QCoro::Task<> FilesTabState::loadMore()
{
    // No page while a full load runs: it would append from the old offset
    // after the new first page.
    if (!m_hasFiles || m_loadingMore || m_fullLoading || m_model.count() >= m_totalCount)
        co_return;
    // The generation is read, not bumped. A full load that starts during this request makes the
    // page stale, and its items are dropped.
    const int generation = m_generation;
    setLoadingMore(true);
    QPointer<FilesTabState> self(this);
    QJsonArray items;
    bool ok = false;
    try {
        // The offset is the number of rows already held, so with 50 held the next request starts
        // at 50.
        const QJsonValue reply = co_await m_api.files(m_scope, m_query.trimmed(), m_model.count());
        items = reply.toObject().value(QLatin1String("items")).toArray();
        ok = true;
    } catch (const std::exception &e) {
        // A failed page is only logged. The flag below resets, so a later nearEnd() can try again.
        qCInfo(lcFiles) << "next page failed:" << e.what();
    }
    if (!self)
        co_return;
    if (ok && generation == m_generation) {
        m_model.append(items);
        emit filesChanged();
    }
    // Reset also for a stale or failed page, so the flag never stays set.
    setLoadingMore(false);
}

QCoro::Task<> FilesTabState::loadEvents()
{
    QPointer<FilesTabState> self(this);
    try {
        const QJsonArray events = co_await m_api.events();
        if (self)
            m_targetEvents = events;
    } catch (const std::exception &e) {
        // On failure the previous target events are kept.
        qCInfo(lcFiles) << "target events failed:" << e.what();
    }
}

void FilesTabState::reload()
{
    load();
    loadEvents();
}

void FilesTabState::edited(const QString &text)
{
    if (m_query != text) {
        m_query = text;
        emit queryChanged();
    }
    // Each edit restarts the delay. Typing "abc" quickly gives a single load, 300 ms after the c.
    m_clock.cancel(m_searchTimer);
    m_searchTimer = m_clock.singleShot(kSearchDelayMs, this, [this] {
        // Zeroed before loading, so a later cancel does not name a timer that has already fired.
        m_searchTimer = 0;
        load();
    });
}

void FilesTabState::pickScope(const QString &scope)
{
    // Picking the current scope again does not reload.
    if (scope == m_scope)
        return;
    m_scope = scope;
    emit currentScopeChanged();
    emit queryChanged(); // the empty texts follow the scope
    load();
}

QCoro::QmlTask FilesTabState::refresh()
{
    // refresh keeps the rows during the load; retry below clears them so the spinner shows.
    return qmlFlow(this, &FilesTabState::load, true);
}

QCoro::QmlTask FilesTabState::retry()
{
    return qmlFlow(this, &FilesTabState::load, false);
}

void FilesTabState::nearEnd()
{
    loadMore();
}

QCoro::Task<> FilesTabState::add()
{
    // The first option has an empty value and stands for no event. A pick of it leaves eventId
    // empty.
    QVariantList options{QVariantMap{{QStringLiteral("value"), QString()},
        {QStringLiteral("label"), quillory::app::tr(QStringLiteral("files_dest_none"))}}};
    QHash<QString, QString> names;
    for (const QJsonValue &v : std::as_const(m_targetEvents)) {
        const QJsonObject event = v.toObject();
        // Events the user can only view are not offered as targets.
        if (event.value(QLatin1String("access")).toString() == QLatin1String("viewer"))
            continue;
        // The id goes through QVariant so a numeric id also becomes text.
        const QString id = event.value(QLatin1String("id")).toVariant().toString();
        names.insert(id, event.value(QLatin1String("name")).toString());
        options.append(QVariantMap{{QStringLiteral("value"), id}, {QStringLiteral("label"), names.value(id)}});
    }
    QPointer<FilesTabState> self(this);
    QString eventId;
    QString targetName = quillory::app::tr(QStringLiteral("files_dest_none"));
    // With no event to offer, the picker is skipped and the files go to no event.
    if (!names.isEmpty()) {
        const QString title = quillory::app::tr(QStringLiteral("files_pick_event"));
        const std::optional<QVariant> chosen = co_await dialogs().pick(options, title, QString());
        // A dismissed picker ends the flow without opening the add screen.
        if (!self || !chosen)
            co_return;
        if (!chosen->toString().isEmpty()) {
            eventId = chosen->toString();
            targetName = names.value(eventId);
        }
    }
    co_await dialogs().addFiles(eventId, targetName);
    if (!self)
        co_return;
    // After the add screen closes, both lists are fetched again, and the file list keeps its rows
    // while it reloads.
    loadEvents();
    co_await load(true);
}

QCoro::QmlTask FilesTabState::addFiles()
{
    return qmlFlowOnce(this, "add", &FilesTabState::add);
}

QString FilesTabState::sharedText(const QVariantMap &map) const
{
    const DocumentRecord doc = DocumentRecord::fromJson(QJsonObject::fromVariantMap(map));
    if (!doc.shared)
        return {};
    // The sharer falls back to the creator when sharedBy is empty.
    const QString by = doc.sharedBy.isEmpty() ? doc.creator : doc.sharedBy;
    QString text = quillory::app::tr(QStringLiteral("files_shared_by"), {{QStringLiteral("n"), by}});
    if (doc.sharedVia) {
        text += QStringLiteral(" · ")
            + quillory::app::tr(
                doc.sharedAsFile() ? QStringLiteral("files_via_file") : QStringLiteral("files_via_event"));
    }
    return text;
}

} // namespace quillory::app
