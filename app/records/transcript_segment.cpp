/*
 * Reads transcript segments from JSON and keeps only those with text, which are what the lists
 * show.
 */
#include "transcript_segment.h"

#include "json_numbers.h"
#include "record_fields.h"

namespace quillory::app {

Segment Segment::fromJson(const QJsonObject &o)
{
    // Times go through intOf, so fractions are cut toward zero and values outside the int range
    // read as 0.
    return {intOf(o, "idx"), intOf(o, "startSec"), intOf(o, "endSec"), textOf(o.value(QLatin1String("text")))};
}

QList<Segment> segmentsWithText(const QJsonArray &segments)
{
    QList<Segment> out;
    out.reserve(segments.size());
    for (const QJsonValue &v : segments) {
        Segment s = Segment::fromJson(v.toObject());
        // A segment whose text is empty or not a scalar is dropped, so the idx values in the
        // result may skip numbers.
        if (!s.text.isEmpty())
            out.append(std::move(s));
    }
    return out;
}

} // namespace quillory::app
