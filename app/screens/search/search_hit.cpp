/*
 * Turns one search reply item into a SearchHit: missing text keys give empty strings, sessionId is
 * read through detailText from the raw JSON value, and startSec through wholeNumber.
 */
#include "search_hit.h"

#include "api_helpers.h"
#include "notification_record.h"

namespace quillory::app {

SearchHit SearchHit::fromJson(const QJsonObject &json)
{
    SearchHit hit;
    hit.title = json.value(QLatin1String("title")).toString();
    hit.event = json.value(QLatin1String("event")).toString();
    hit.ts = json.value(QLatin1String("ts")).toString();
    hit.snippet = json.value(QLatin1String("snippet")).toString();
    hit.sessionId = detailText(json.value(QLatin1String("sessionId")).toVariant());
    hit.startSec = wholeNumber(json.value(QLatin1String("startSec")));
    return hit;
}

} // namespace quillory::app
