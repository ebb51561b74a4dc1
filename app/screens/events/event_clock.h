#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <functional>

namespace quillory::app {

// The clock and time zone that every calendar-day rule of the events area
// uses ("today", upcoming or past, local noon). Tests replace them so that a
// day boundary or a fixed zone can be exercised without touching the system.
class EventClock {
public:
    // The current moment, expressed in zone().
    static QDateTime now();
    // The local time zone: the system's, unless replaced.
    static QTimeZone zone();

    // Replaces the clock and/or zone until reset() (tests only). A null
    // function keeps the real clock; an invalid zone keeps the system's.
    static void set(std::function<QDateTime()> now, const QTimeZone &zone = {});
    static void reset();
};

} // namespace quillory::app
