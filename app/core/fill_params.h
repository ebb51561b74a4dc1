#pragma once

#include <QString>
#include <QVariantMap>

namespace quillory::app {

// `text` with every "{name}" replaced by the text form of the parameter of
// that name, in the order of the map (the heart of tr()). A text parameter
// (a name, a title) is isolated (service_text.h): a right-to-left name
// cannot reorder the sentence around it. Placeholders without a parameter
// stay.
QString fillParams(QString text, const QVariantMap &params);

} // namespace quillory::app
