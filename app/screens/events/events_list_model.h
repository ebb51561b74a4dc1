#pragma once

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QVariantList>

#include "event_list.h"

namespace quillory::app {

class I18n;

// The shown events list as flat rows: a header row per month group followed
// by that group's cards. Texts (month labels, date lines, chips) follow the
// interface language.
class EventsListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by EventsScreenState")

public:
    enum Roles {
        HeaderRole = Qt::UserRole + 1, // bool: a month header, not a card
        GroupLabelRole,
        GroupCountRole,
        EventRole, // the event record (map)
        EventIdRole,
        NameRole,
        TagRole, // text, empty when the record has no tag
        DateLineRole,
        DayRole, // day of month of the sort instant
        WeekdayRole,
        ChipsRole,
    };
    Q_ENUM(Roles)

    explicit EventsListModel(I18n &i18n, QObject *parent = nullptr);

    void setGroups(const QList<EventGroup> &groups);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    I18n &m_i18n;
    struct Row {
        bool header = false;
        QString groupKey;
        int groupCount = 0;
        EventRecord event;
    };
    QList<Row> m_rows;
};

} // namespace quillory::app
