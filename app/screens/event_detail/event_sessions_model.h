#pragma once

#include "event_page_rules.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>

namespace quillory::app {

// The tiles of the sessions tab, in the service's order. A reload with the
// same sessions in the same order changes rows in place, so the 6 s polling
// keeps the list's delegates and scroll position.
class EventSessionsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the event page's state")

public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        StatusRole,
        LiveRole,
        LineRole,
        JobRole,
        ProgressRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setSessions(const QList<SessionRecord> &sessions);
    const QList<SessionRecord> &sessions() const { return m_rows; }
    // Recomputes the texts (a language switch).
    void retranslate();

private:
    QList<SessionRecord> m_rows;
};

} // namespace quillory::app
