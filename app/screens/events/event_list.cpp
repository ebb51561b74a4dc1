#include "event_list.h"

#include "app_services.h"
#include "core/clock.h"
#include "event_dates.h"
#include "event_kinds.h"
#include "i18n.h"

#include <algorithm>

namespace quillory::app {
namespace {
bool isSet(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

QString lowerText(const QVariantMap &event, const QString &key)
{
    const QVariant value = event.value(key);
    return isSet(value) ? value.toString().toLower() : QString();
}

QVariantMap chip(const QString &style, const QString &icon, const QString &text)
{
    return {{QStringLiteral("style"), style}, {QStringLiteral("icon"), icon}, {QStringLiteral("text"), text}};
}
} // namespace

bool isUpcomingEvent(const QVariantMap &event)
{
    if (isSet(event.value(QStringLiteral("endedAt"))))
        return false;
    const auto date = parseIsoLocal(event.value(QStringLiteral("date")));
    if (!date)
        return true;
    return date->date() >= services().clock().now().date();
}

QDateTime sortInstant(const QVariantMap &event)
{
    const QVariant date = event.value(QStringLiteral("date"));
    const QVariant chosen = isSet(date) ? date : event.value(QStringLiteral("createdAt"));
    return parseIsoLocal(chosen).value_or(services().clock().now());
}

bool matchesFilter(const QVariantMap &event, const QString &filter)
{
    if (filter.isEmpty())
        return true;
    for (const char *key : {"name", "venue", "tag"}) {
        if (lowerText(event, QString::fromLatin1(key)).contains(filter))
            return true;
    }
    return false;
}

QList<EventGroup> buildEventGroups(const QVariantList &events, bool upcoming, const QString &filter)
{
    const QString needle = filter.trimmed().toLower();
    struct Entry {
        QVariantMap event;
        QDateTime instant;
    };
    QList<Entry> shown;
    for (const QVariant &item : events) {
        const QVariantMap event = item.toMap();
        if (isUpcomingEvent(event) == upcoming && matchesFilter(event, needle))
            shown.append({event, sortInstant(event)});
    }
    std::stable_sort(shown.begin(), shown.end(), [upcoming](const Entry &a, const Entry &b) {
        return upcoming ? a.instant < b.instant : b.instant < a.instant;
    });

    QList<EventGroup> groups;
    for (const Entry &entry : shown) {
        const QString key = monthKey(entry.instant);
        auto group = std::find_if(groups.begin(), groups.end(), [&](const EventGroup &g) { return g.key == key; });
        if (group == groups.end()) {
            groups.append({key, {}});
            group = groups.end() - 1;
        }
        group->events.append(entry.event);
    }
    return groups;
}

QString eventDateLine(const QVariantMap &event, const QString &lang)
{
    QStringList parts;
    const QString date = fmtDate(event.value(QStringLiteral("date")), lang);
    if (!date.isEmpty())
        parts << date;
    const QVariant venue = event.value(QStringLiteral("venue"));
    if (isSet(venue) && !venue.toString().isEmpty())
        parts << venue.toString();
    return parts.isEmpty() ? app::tr(QStringLiteral("no_date")) : parts.join(QStringLiteral(" · "));
}

QVariantList eventCardChips(const QVariantMap &event)
{
    const QString kind = eventKindOf(event);
    const QString kindKey = QStringLiteral("kind_") + kind;
    QVariantMap kindChip = chip(QStringLiteral("kind"), kindIcon(kind), app::tr(kindKey));
    kindChip.insert(QStringLiteral("kind"), kind);
    QVariantList chips{kindChip};

    const int sessions = event.value(QStringLiteral("sessionCount")).toInt();
    if (isSingleKind(kind)) {
        chips << (sessions > 0
                ? chip(QStringLiteral("accent"), QStringLiteral("mic"), app::tr(QStringLiteral("meeting_recorded")))
                : chip(QStringLiteral("warn"), QStringLiteral("mic_off_outlined"),
                    app::tr(QStringLiteral("meeting_not_recorded"))));
    } else {
        chips << chip(QStringLiteral("warn"), QStringLiteral("mic_none"),
            sessions == 1 ? app::tr(QStringLiteral("sessions_1"))
                          : app::tr(QStringLiteral("sessions_n"), {{QStringLiteral("n"), sessions}}));
    }
    if (isSet(event.value(QStringLiteral("summary"))))
        chips << chip(
            QStringLiteral("accent"), QStringLiteral("auto_awesome"), app::tr(QStringLiteral("event_summary")));
    if (isSet(event.value(QStringLiteral("endedAt"))))
        chips << chip(QStringLiteral("plain"), QStringLiteral("flag_outlined"), app::tr(QStringLiteral("event_ended")));
    if (event.value(QStringLiteral("access")).toString() == QLatin1String("viewer"))
        chips << chip(
            QStringLiteral("accent"), QStringLiteral("share_outlined"), app::tr(QStringLiteral("shared_with_me")));
    return chips;
}

} // namespace quillory::app
