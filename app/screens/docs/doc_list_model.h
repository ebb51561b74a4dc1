#pragma once

#include "document_record.h"

#include <QAbstractListModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlEngine>
#include <QVariantMap>

namespace quillory::app {

// Document records in the order the service gave them. Each row hands out
// the whole record (`doc`) and what a card shows of it.
class DocListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the document screens")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles { DocRole = Qt::UserRole + 1, IdRole, NameRole, SubtitleRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_docs.size()); }
    // An empty record beyond the ends.
    DocumentRecord at(int row) const { return m_docs.value(row); }
    Q_INVOKABLE QVariantMap get(int row) const { return at(row).raw.toVariantMap(); }

    void reset(const QJsonArray &docs);
    void append(const QJsonArray &docs);

signals:
    void countChanged();

private:
    QList<DocumentRecord> m_docs;
};

} // namespace quillory::app
