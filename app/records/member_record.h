#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

namespace quillory::app {

// Registered for QML as `MemberStatus` by the app.
namespace MemberStatus {
Q_NAMESPACE
enum Status {
    Active, // any `status` but "pending", or none
    Pending, // awaiting the owner's approval
};
Q_ENUM_NS(Status)
} // namespace MemberStatus

// One member of the organisation as the users list sends it. The id takes
// any scalar (ids may arrive as numbers); the other members count only as
// texts, "" otherwise.
struct TeamMember {
    QString id;
    QString name;
    QString email;
    QString role;
    MemberStatus::Status status = MemberStatus::Active;

    bool pending() const { return status == MemberStatus::Pending; }
    static TeamMember fromJson(const QJsonObject &o);
};

} // namespace quillory::app
