/*
 * Replaces each "{key}" in the map's key order; string values go through isolated(), all others
 * through their QVariant toString().
 */
#include "fill_params.h"

#include "service_text.h"

namespace quillory::app {

QString fillParams(QString text, const QVariantMap &params)
{
    for (auto p = params.cbegin(); p != params.cend(); ++p) {
        const QString value
            = p.value().typeId() == QMetaType::QString ? isolated(p.value().toString()) : p.value().toString();
        text.replace(QLatin1Char('{') + p.key() + QLatin1Char('}'), value);
    }
    return text;
}

} // namespace quillory::app
