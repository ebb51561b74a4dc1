// The notification router: a list reply read into records, each worded,
// aged and routed as the notifications page does.
#include "fuzz_support.h"
#include "notif_rules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

using namespace quillory;
using namespace quillory::app;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonValue reply = fuzz::replyOf(data, size);
    // A fixed clock keeps each input's run repeatable, and the ages are computed against a zone
    // other than UTC.
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc());
    const QTimeZone bangkok("Asia/Bangkok");
    QJsonArray items = reply.toObject().value(QLatin1String("items")).toArray();
    // A reply without a non-empty "items" array is itself tried as one record.
    if (items.isEmpty())
        items.append(reply);
    for (const QJsonValue &item : items) {
        const Notification n = Notification::fromJson(item.toObject());
        (void)notifText(n);
        (void)notifAge(n.createdAt, now, bangkok);
        (void)notifIcon(n.type);
        (void)notifIconRole(n.type);
        // Only the files route is checked here: its scope must be "shared" or "all" whatever the
        // data holds.
        const NotifRoute route = notificationRoute(n.type, n.data);
        fuzz::require(route.kind != NotifRoute::Files || route.scope == QLatin1String("shared")
                || route.scope == QLatin1String("all"),
            "the files scope is shared or all");
    }
    return 0;
}
