#include "fuzz_support.h"

#include "api_helpers.h"
#include "fill_params.h"
#include "i18n.h"

#include <cstdio>
#include <cstdlib>

namespace quillory::app {
// The program's tr() reads the string table of the running services; here
// every key stands for itself, as it does for a key the table lacks.
QString tr(const QString &key, const QVariantMap &params)
{
    return fillParams(key, params);
}
} // namespace quillory::app

namespace quillory::fuzz {

QJsonValue replyOf(const uint8_t *data, size_t size)
{
    return app::decodeJson(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
}

QString textOf(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

void require(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "broken rule: %s\n", what);
    std::abort();
}

} // namespace quillory::fuzz
