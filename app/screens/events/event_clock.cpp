/*
 * Keeps one process-wide override of the clock and the zone behind EventClock's static methods.
 * With nothing set, now() reads the system's UTC time and zone() the system zone.
 */
#include "event_clock.h"

namespace quillory::app {
namespace {
struct Override {
    std::function<QDateTime()> now;
    QTimeZone zone;
};
Override &current()
{
    // Built on first use; set and reset replace it whole, so each set drops any earlier override.
    static Override value;
    return value;
}
} // namespace

QTimeZone EventClock::zone()
{
    const QTimeZone &zone = current().zone;
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

QDateTime EventClock::now()
{
    const QDateTime moment = current().now ? current().now() : QDateTime::currentDateTimeUtc();
    return moment.toTimeZone(zone());
}

void EventClock::set(std::function<QDateTime()> now, const QTimeZone &zone)
{
    current() = Override{std::move(now), zone};
}

void EventClock::reset()
{
    current() = Override{};
}

} // namespace quillory::app
