/*
 * Exposes the search hits to QML as a flat list: setHits resets the whole model at once, data maps
 * each role to one hit field, and roleNames gives QML the names to bind.
 */
#include "search_results_model.h"

#include "service_text.h"

namespace quillory::app {

void SearchResultsModel::setHits(const QList<SearchHit> &hits)
{
    beginResetModel();
    m_hits = hits;
    endResetModel();
}

int SearchResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_hits.size());
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid or child indexes, so row() is always inside m_hits.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SearchHit &hit = m_hits[index.row()];
    switch (role) {
    // Views without roles still show the title.
    case Qt::DisplayRole:
    case TitleRole:
        return hit.title;
    case EventLineRole:
        // The event goes through isolated before the separator and the time text.
        return isolated(hit.event) + QStringLiteral(" · ") + hit.ts;
    case SnippetRole:
        return hit.snippet;
    case SessionIdRole:
        return hit.sessionId;
    case StartSecRole:
        // A missing start becomes a JS null rather than 0, so QML can tell no start from second 0.
        return hit.startSec ? QVariant(*hit.startSec) : QVariant::fromValue(nullptr);
    default:
        return {};
    }
}

QHash<int, QByteArray> SearchResultsModel::roleNames() const
{
    return {{TitleRole, "title"}, {EventLineRole, "eventLine"}, {SnippetRole, "snippet"}, {SessionIdRole, "sessionId"},
        {StartSecRole, "startSec"}};
}

} // namespace quillory::app
