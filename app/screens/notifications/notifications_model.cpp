/*
 * List model of notifications for QML. setItems resets the whole list, while markRead, markAllRead
 * and removeAt edit it in place with the narrow signals views need. data() words each row on
 * demand through the notification rules and reads the app clock for ages. Because texts and ages
 * are computed when read, refreshTexts only has to announce that those roles changed.
 */
#include "notifications_model.h"

#include "app_services.h"
#include "core/clock.h"
#include "notif_rules.h"

namespace quillory::app {

NotificationsModel::NotificationsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void NotificationsModel::setItems(const QList<Notification> &items)
{
    beginResetModel();
    m_items = items;
    endResetModel();
}

int NotificationsModel::indexOf(const QString &id) const
{
    for (int row = 0; row < m_items.size(); ++row) {
        if (m_items[row].id == id)
            return row;
    }
    return -1;
}

void NotificationsModel::markRead(int row)
{
    // Rows out of range and rows already read are ignored, so no empty dataChanged is sent.
    if (row < 0 || row >= m_items.size() || m_items[row].read)
        return;
    m_items[row].read = true;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {ReadRole});
}

void NotificationsModel::markAllRead()
{
    for (auto &n : m_items)
        n.read = true;
    // Skipped on an empty list, where index(0) to index(-1) would be no valid range.
    if (!m_items.isEmpty())
        emit dataChanged(index(0), index(int(m_items.size()) - 1), {ReadRole});
}

void NotificationsModel::removeAt(int row)
{
    if (row < 0 || row >= m_items.size())
        return;
    beginRemoveRows({}, row, row);
    m_items.removeAt(row);
    endRemoveRows();
}

void NotificationsModel::refreshTexts()
{
    if (!m_items.isEmpty())
        emit dataChanged(index(0), index(int(m_items.size()) - 1), {TextRole, AgeRole});
}

int NotificationsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant NotificationsModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes and child indexes, since the list is flat.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Notification &n = m_items[index.row()];
    switch (role) {
    case IdRole:
        return n.id;
    case TypeRole:
        return n.type;
    case ReadRole:
        return n.read;
    case Qt::DisplayRole:
    // DisplayRole shares the message text, so plain views show it too.
    case TextRole:
        return notifText(n);
    case AgeRole: {
        const Clock &clock = services().clock();
        return notifAge(n.createdAt, clock.now(), clock.timeZone());
    }
    case IconRole:
        return notifIcon(n.type);
    case IconToneRole:
        return notifIconRole(n.type);
    default:
        return {};
    }
}

QHash<int, QByteArray> NotificationsModel::roleNames() const
{
    return {{IdRole, "notificationId"}, {TypeRole, "type"}, {ReadRole, "read"}, {TextRole, "message"}, {AgeRole, "age"},
        {IconRole, "iconName"}, {IconToneRole, "iconTone"}};
}

} // namespace quillory::app
