#pragma once

#include <QObject>
#include <QQmlEngine>

#include "document_record.h"
#include "member_record.h"
#include "session_record.h"
#include "task_record.h"

namespace quillory::app::qml {

// The records' enums for QML (the records library knows no QML).
namespace SessionStatusForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(quillory::app::SessionStatus)
QML_NAMED_ELEMENT(SessionStatus)
} // namespace SessionStatusForeign

namespace TaskStatusForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(quillory::app::TaskStatus)
QML_NAMED_ELEMENT(TaskStatus)
} // namespace TaskStatusForeign

namespace MemberStatusForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(quillory::app::MemberStatus)
QML_NAMED_ELEMENT(MemberStatus)
} // namespace MemberStatusForeign

namespace DocKindForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(quillory::app::DocKind)
QML_NAMED_ELEMENT(DocKind)
} // namespace DocKindForeign

} // namespace quillory::app::qml
