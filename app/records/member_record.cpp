/*
 * Reads one organisation member from the users list JSON. Only a text status of exactly "pending"
 * marks the member as pending; any other or missing status reads as Active.
 */
#include "member_record.h"

#include "record_fields.h"

namespace quillory::app {

TeamMember TeamMember::fromJson(const QJsonObject &o)
{
    TeamMember m;
    m.id = textOf(o.value(QLatin1String("id")));
    m.name = strictText(o, "name");
    m.email = strictText(o, "email");
    m.role = strictText(o, "role");
    m.status = strictText(o, "status") == QLatin1String("pending") ? MemberStatus::Pending : MemberStatus::Active;
    return m;
}

} // namespace quillory::app
