#pragma once

#include <QString>
#include <QVariantMap>

namespace quillory::app {

// Shorthands for the screens over the current services. Call tr qualified
// inside QObject subclasses, where a bare tr() means QObject::tr.
QString tr(const QString &key, const QVariantMap &params = {});
// Shows a toast in the window's toast area.
void toast(const QString &message, bool error = false);

} // namespace quillory::app
