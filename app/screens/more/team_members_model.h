#pragma once

#include <QAbstractListModel>
#include <QJsonArray>
#include <QList>
#include <QString>

#include "member_record.h"

namespace quillory::app {

// The members of the page shown, in the order of the reply.
class TeamMembersModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        NameRole,
        EmailRole,
        RoleRole,
        PendingRole,
        InitialRole,
        // Every member but the signed-in user has a remove button.
        RemovableRole,
    };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setMembers(QList<TeamMember> members, QString selfId);
    const QList<TeamMember> &members() const { return m_members; }

private:
    QList<TeamMember> m_members;
    QString m_selfId;
};

} // namespace quillory::app
