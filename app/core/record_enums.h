#pragma once

#include <QObject>
#include <QQmlEngine>

#include "session_record.h"

namespace quillory::app::qml {

// The records' enums for QML (the records library knows no QML).
namespace SessionStatusForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(quillory::app::SessionStatus)
QML_NAMED_ELEMENT(SessionStatus)
} // namespace SessionStatusForeign

} // namespace quillory::app::qml
