/*
 * Turns typing into transcript searches. edited() stores the text and rearms one timer on the
 * injected clock; its shot calls run() with the trimmed text. run() clears the results for a query
 * under two characters, otherwise awaits the API and applies hits only if the field's trimmed text
 * still equals the query. open() pushes the session page of a chosen row.
 */
#include "search_screen_state.h"

#include "api.h"
#include "app_log.h"
#include "app_services.h"
#include "i18n.h"
#include "navigation.h"
#include "open_notification_target.h"
#include "shorthands.h"
#include "toast_queue.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QPointer>

namespace quillory::app {

SearchScreenState::SearchScreenState(QObject *parent)
    : SearchScreenState(services(), parent)
{
}

SearchScreenState::SearchScreenState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
    , m_clock(services.clock())
    , m_nav(services.navigator())
{
}

SearchScreenState::~SearchScreenState()
{
    // A pending debounce shot is cancelled along with this state.
    m_clock.cancel(m_timer);
}

void SearchScreenState::edited(const QString &text)
{
    if (text != m_text) {
        m_text = text;
        emit textChanged();
    }
    // Each edit cancels the previous shot, so only the last edit within 350 ms searches.
    m_clock.cancel(m_timer);
    // The lambda captures this edit's text, not m_text, and clears the timer id before searching.
    m_timer = m_clock.singleShot(kDebounceMs, this, [this, text] {
        m_timer = 0;
        run(text.trimmed());
    });
}

void SearchScreenState::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void SearchScreenState::clearResults()
{
    m_model.setHits({});
    if (m_hasResults) {
        m_hasResults = false;
        emit resultsChanged();
    }
}

QCoro::Task<> SearchScreenState::run(QString query)
{
    // Counted in UTF-16 code units.
    if (query.size() < 2) {
        // "a" clears the list and hasResults without a request; loading is left as it is.
        clearResults();
        co_return;
    }
    setLoading(true);
    QPointer<SearchScreenState> self(this);
    try {
        const QJsonArray items = co_await m_api.search(query);
        if (!self)
            co_return;
        // Stale replies are dropped: typing "ab" then "abc" makes the "ab" reply fail this check.
        if (m_text.trimmed() == query) {
            QList<SearchHit> hits;
            for (const QJsonValue &item : items)
                hits.append(SearchHit::fromJson(item.toObject()));
            m_model.setHits(hits);
            m_hasResults = true;
            emit resultsChanged();
        }
    } catch (...) {
        if (!self)
            co_return;
        qCInfo(lcSearch) << "search failed";
        // A failure keeps the previous results and shows the error as a toast.
        toast(errText(std::current_exception()), true);
    }
    // Reached after applied, stale and failed replies alike.
    setLoading(false);
    emit searchFinished();
}

void SearchScreenState::open(int row)
{
    // Out-of-range rows from QML are ignored.
    if (row < 0 || row >= m_model.rowCount())
        return;
    const SearchHit &hit = m_model.hits().at(row);
    QVariantMap props{{QStringLiteral("sessionId"), hit.sessionId}, {QStringLiteral("title"), hit.title}};
    if (hit.startSec)
        props.insert(QStringLiteral("startSec"), *hit.startSec);
    // Started, not awaited: the search page keeps its results either way.
    auto closed = m_nav.push(sessionPageUrl(), props);
}

} // namespace quillory::app
