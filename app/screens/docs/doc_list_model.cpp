/*
 * Serves the documents of one list to QML views: each row is a DocumentRecord built from the
 * service's JSON, read through the roles below. reset() replaces every row and append() adds rows
 * after the last, and each emits countChanged so the count property follows.
 */
#include "doc_list_model.h"

#include "doc_rules.h"

namespace quillory::app {

int DocListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_docs.size());
}

QVariant DocListModel::data(const QModelIndex &index, int role) const
{
    // Child indexes and rows out of range return an empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DocumentRecord &doc = m_docs.at(index.row());
    switch (role) {
    case DocRole:
        return doc.raw.toVariantMap();
    case IdRole:
        return doc.id;
    case NameRole:
    // Views that read only the display role get the same name as the "name" role.
    case Qt::DisplayRole:
        return doc.name;
    case SubtitleRole:
        return docSubtitle(doc, true);
    default:
        return {};
    }
}

QHash<int, QByteArray> DocListModel::roleNames() const
{
    return {{DocRole, "doc"}, {IdRole, "docId"}, {NameRole, "name"}, {SubtitleRole, "subtitle"}};
}

void DocListModel::reset(const QJsonArray &docs)
{
    beginResetModel();
    m_docs.clear();
    for (const QJsonValue &v : docs)
        m_docs.append(DocumentRecord::fromJson(v.toObject()));
    endResetModel();
    emit countChanged();
}

void DocListModel::append(const QJsonArray &docs)
{
    // An empty batch returns early, because beginInsertRows with last below first is not a valid
    // range.
    if (docs.isEmpty())
        return;
    const int first = int(m_docs.size());
    // For example, 5 rows plus 3 documents announce rows 5 to 7, so views keep their existing
    // delegates.
    beginInsertRows({}, first, first + int(docs.size()) - 1);
    for (const QJsonValue &v : docs)
        m_docs.append(DocumentRecord::fromJson(v.toObject()));
    endInsertRows();
    emit countChanged();
}

} // namespace quillory::app
