#pragma once

// Stands in for the App's i18n.h in the fuzz build: the parsers need only
// tr(), which fuzz_support.cpp gives (every key stands for itself, as a key
// missing from the string table does in the program).

#include <QString>
#include <QVariantMap>

namespace quillory::app {

QString tr(const QString &key, const QVariantMap &params = {});

} // namespace quillory::app
