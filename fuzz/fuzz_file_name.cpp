// The exported PDF's file name for any title (a text, or any other JSON
// value the service may send instead).
#include "fuzz_support.h"
#include "summary_export.h"

using namespace quillory;
using namespace quillory::app;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzz::textOf(data, size);
    // Each input is tried twice: as a plain text title, and as the JSON value the same bytes
    // decode to (undefined when they are not JSON).
    for (const QJsonValue &title : {QJsonValue(text), fuzz::replyOf(data, size)}) {
        const QString name = pdfFileName(title);
        fuzz::require(name.endsWith(QLatin1String(".pdf")), "the name ends in .pdf");
        fuzz::require(!name.startsWith(u'.'), "the name is not hidden");
        // 204 UTF-8 bytes leaves 200 for the stem plus the four bytes of ".pdf".
        fuzz::require(name.toUtf8().size() <= 204, "at most 200 bytes before .pdf");
        for (const QChar ch : name) {
            fuzz::require(ch.category() != QChar::Other_Control, "no control character");
            fuzz::require(ch != u'/' && ch != u'\\', "one path component");
            // U+202A to U+202E are the embedding and override controls, and U+2066 to U+2069 the
            // isolates; either kind can change how the shown name reads.
            fuzz::require(!(ch.unicode() >= 0x202A && ch.unicode() <= 0x202E)
                    && !(ch.unicode() >= 0x2066 && ch.unicode() <= 0x2069),
                "no bidi control");
        }
    }
    return 0;
}
