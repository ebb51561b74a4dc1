/*
 * Shows a page of team members to QML as a flat list model. setMembers replaces the list and the
 * signed-in user's id in one reset, and data works out the initial and the removable flag for each
 * row when it is read.
 */
#include "team_members_model.h"

#include "settings_rules.h"

#include <QJsonObject>

namespace quillory::app {

int TeamMembersModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_members.size());
}

QVariant TeamMembersModel::data(const QModelIndex &index, int role) const
{
    // Invalid indexes, indexes from another model and indexes with a parent are rejected, so at()
    // only sees rows in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TeamMember &m = m_members.at(index.row());
    switch (role) {
    case IdRole:
        return m.id;
    case NameRole:
        return m.name;
    case EmailRole:
        return m.email;
    case RoleRole:
        return m.role;
    case PendingRole:
        return m.pending();
    case InitialRole:
        return avatarInitial(m.name);
    case RemovableRole:
        // This is compared with the id from the last setMembers, so it changes only through a
        // reset.
        return m.id != m_selfId;
    default:
        return {};
    }
}

QHash<int, QByteArray> TeamMembersModel::roleNames() const
{
    return {{IdRole, "memberId"}, {NameRole, "name"}, {EmailRole, "email"}, {RoleRole, "role"},
        {PendingRole, "pending"}, {InitialRole, "initial"}, {RemovableRole, "removable"}};
}

void TeamMembersModel::setMembers(QList<TeamMember> members, QString selfId)
{
    // One reset covers both fields, so views re-read every role, including removable, when the
    // self id changes.
    beginResetModel();
    m_members = std::move(members);
    m_selfId = std::move(selfId);
    endResetModel();
}

} // namespace quillory::app
