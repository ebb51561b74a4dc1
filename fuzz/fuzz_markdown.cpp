// The Markdown export of a session detail reply, with and without the
// transcript.
#include "fuzz_support.h"
#include "summary_export.h"

using namespace quillory;
using namespace quillory::app;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonObject detail = fuzz::replyOf(data, size).toObject();
    const QString full = summaryMarkdown(detail, true);
    const QString brief = summaryMarkdown(detail, false);
    fuzz::require(full.startsWith(QLatin1String("# ")) && brief.startsWith(QLatin1String("# ")), "a title line first");
    (void)spokenSegments(detail.value(QLatin1String("segments")));
    return 0;
}
