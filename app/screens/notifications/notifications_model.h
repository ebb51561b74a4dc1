#pragma once

#include "notification_record.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QQmlEngine>

namespace quillory::app {

// The loaded notifications in the service's order, keyed by `id`. Texts and
// ages follow the interface language and the clock when read.
class NotificationsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by NotificationsState")

public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        TypeRole,
        ReadRole,
        TextRole, // notifText
        AgeRole, // notifAge at now
        IconRole, // icon name
        IconToneRole, // colour role name: "accent" or "live"
    };
    Q_ENUM(Roles)

    explicit NotificationsModel(QObject *parent = nullptr);

    void setItems(const QList<Notification> &items);
    const QList<Notification> &items() const { return m_items; }
    // -1 when no row has that id.
    int indexOf(const QString &id) const;
    void markRead(int row);
    void markAllRead();
    void removeAt(int row);
    // Re-reads texts and ages (language switch, time passing).
    void refreshTexts();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Notification> m_items;
};

} // namespace quillory::app
