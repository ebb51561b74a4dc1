// The time texts: parseTs of any text, fmtTs of any number (the input's
// first eight bytes as a double, so NaN and infinities come too).
#include "api_helpers.h"
#include "fuzz_support.h"

#include <cstring>

using namespace quillory;
using namespace quillory::app;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzz::textOf(data, size);
    const qint64 seconds = parseTs(text);
    fuzz::require(seconds >= 0, "parseTs is never negative");
    (void)fmtTs(double(seconds));
    if (size >= sizeof(double)) {
        double d = 0;
        std::memcpy(&d, data, sizeof d);
        const QString shown = fmtTs(d);
        fuzz::require(shown.size() >= 5 && shown.at(shown.size() - 3) == u':', "fmtTs reads [h:]mm:ss");
    }
    return 0;
}
