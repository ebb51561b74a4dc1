#pragma once

#include "search_hit.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>

namespace quillory::app {

// The hits of the last applied search, in the reply's order.
class SearchResultsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by SearchScreenState")

public:
    enum Roles {
        TitleRole = Qt::UserRole + 1,
        EventLineRole, // event + " · " + ts
        SnippetRole,
        SessionIdRole,
        StartSecRole, // integer, or null
    };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;

    void setHits(const QList<SearchHit> &hits);
    const QList<SearchHit> &hits() const { return m_hits; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<SearchHit> m_hits;
};

} // namespace quillory::app
