/*
 * Sorts events into the upcoming or history segment, picks the instant each one is ordered and
 * grouped by, tests it against the search text, and builds the date line and chips of its card.
 * buildEventGroups ties these together: it keeps the events of one segment that pass the filter,
 * sorts them by sortInstant, then buckets them by monthKey in that order. The services clock is
 * read both for "today" and as the fallback instant, so results depend on when they are computed.
 */
#include "event_list.h"

#include "app_services.h"
#include "core/clock.h"
#include "event_dates.h"
#include "event_kinds.h"
#include "i18n.h"
#include "service_text.h"

#include "shorthands.h"
#include <algorithm>

namespace quillory::app {
namespace {
QVariantMap chip(const QString &style, const QString &icon, const QString &text)
{
    // The kind chip later gets a fourth "kind" key; every other chip has only these three.
    return {{QStringLiteral("style"), style}, {QStringLiteral("icon"), icon}, {QStringLiteral("text"), text}};
}

QVariant dateOf(const EventRecord &event)
{
    // An event without a date gives an invalid QVariant rather than an empty string.
    return event.date ? QVariant(*event.date) : QVariant();
}
} // namespace

bool isUpcomingEvent(const EventRecord &event)
{
    // Ending takes precedence: an ended event is history even when its date lies ahead.
    if (event.ended())
        return false;
    const auto date = parseIsoLocal(dateOf(event));
    if (!date)
        return true;
    // Only calendar days are compared, so an event dated today at 08:00 is still upcoming at 23:00
    // the same day.
    return date->date() >= services().clock().now().date();
}

QDateTime sortInstant(const EventRecord &event)
{
    // createdAt is used only when `date` is absent; a present but unreadable `date` falls straight
    // to the current moment.
    const QVariant chosen = event.date ? dateOf(event) : QVariant(event.createdAt);
    return parseIsoLocal(chosen).value_or(services().clock().now());
}

bool matchesFilter(const EventRecord &event, const QString &filter)
{
    if (filter.isEmpty())
        return true;
    // A missing tag searches as an empty string. Only the field text is lower-cased here, so
    // `filter` must already be lower case.
    for (const QString &text : {event.name, event.venue, event.tag.value_or(QString())}) {
        if (text.toLower().contains(filter))
            return true;
    }
    return false;
}

QList<EventGroup> buildEventGroups(const QList<EventRecord> &events, bool upcoming, const QString &filter)
{
    const QString needle = filter.trimmed().toLower();
    struct Entry {
        EventRecord event;
        QDateTime instant;
    };
    QList<Entry> shown;
    for (const EventRecord &event : events) {
        // The instant is computed once per event and stored, so sorting does not reparse, and a
        // clock fallback stays fixed for this call.
        if (isUpcomingEvent(event) == upcoming && matchesFilter(event, needle))
            shown.append({event, sortInstant(event)});
    }
    // Stable, so equal instants keep the service's order; history runs latest first.
    std::stable_sort(shown.begin(), shown.end(), [upcoming](const Entry &a, const Entry &b) {
        return upcoming ? a.instant < b.instant : b.instant < a.instant;
    });

    QList<EventGroup> groups;
    for (const Entry &entry : shown) {
        const QString key = monthKey(entry.instant);
        // Sorted entries arrive month by month, so a match is always the last group. Two March
        // events and one April event give a March group of two, then an April group of one.
        auto group = std::find_if(groups.begin(), groups.end(), [&](const EventGroup &g) { return g.key == key; });
        if (group == groups.end()) {
            groups.append({key, {}});
            // Taken after the append, because the append may reallocate and leave an iterator
            // taken earlier dangling.
            group = groups.end() - 1;
        }
        group->events.append(entry.event);
    }
    return groups;
}

QString eventDateLine(const EventRecord &event, const QString &lang)
{
    QStringList parts;
    const QString date = fmtDate(dateOf(event), lang);
    if (!date.isEmpty())
        parts << date;
    if (!event.venue.isEmpty())
        parts << isolated(event.venue);
    // Date text plus venue "Hall A" gives "<date> · Hall A"; a venue alone gives just the venue.
    return parts.isEmpty() ? app::tr(QStringLiteral("no_date")) : parts.join(QStringLiteral(" · "));
}

QVariantList eventCardChips(const EventRecord &event)
{
    const QString &kind = event.kind;
    // Kind "EVENT" looks up "kind_EVENT".
    const QString kindKey = QStringLiteral("kind_") + kind;
    QVariantMap kindChip = chip(QStringLiteral("kind"), kindIcon(kind), app::tr(kindKey));
    // The raw kind rides along so the view can pick the chip's palette.
    kindChip.insert(QStringLiteral("kind"), kind);
    QVariantList chips{kindChip};

    const int sessions = event.sessionCount;
    // A single event shows whether it was recorded; any other kind shows its session count. Zero
    // sessions give sessions_n with n 0, one gives sessions_1, and three give sessions_n with n 3.
    if (event.single()) {
        chips << (sessions > 0
                ? chip(QStringLiteral("accent"), QStringLiteral("mic"), app::tr(QStringLiteral("meeting_recorded")))
                : chip(QStringLiteral("warn"), QStringLiteral("mic_off_outlined"),
                    app::tr(QStringLiteral("meeting_not_recorded"))));
    } else {
        chips << chip(QStringLiteral("warn"), QStringLiteral("mic_none"),
            sessions == 1 ? app::tr(QStringLiteral("sessions_1"))
                          : app::tr(QStringLiteral("sessions_n"), {{QStringLiteral("n"), sessions}}));
    }
    // The optional chips follow in a fixed order: summary, ended, shared.
    if (event.summary)
        chips << chip(
            QStringLiteral("accent"), QStringLiteral("auto_awesome"), app::tr(QStringLiteral("event_summary")));
    if (event.ended())
        chips << chip(QStringLiteral("plain"), QStringLiteral("flag_outlined"), app::tr(QStringLiteral("event_ended")));
    if (event.viewer)
        chips << chip(
            QStringLiteral("accent"), QStringLiteral("share_outlined"), app::tr(QStringLiteral("shared_with_me")));
    return chips;
}

} // namespace quillory::app
