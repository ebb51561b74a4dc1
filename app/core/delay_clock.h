#pragma once

#include <QtGlobal>

#include <functional>

namespace quillory::app {

// Where long waits come from (toast timing, the cue's 8 s cap), so tests can
// step time instead of sleeping. Callbacks run on the main thread; whoever
// schedules cancels what is still pending before it goes away.
class DelayClock {
public:
    using Id = quint64;
    virtual ~DelayClock() = default;
    virtual Id schedule(int ms, std::function<void()> fn) = 0;
    virtual void cancel(Id id) = 0;

    // Real time, on QTimer.
    static DelayClock *system();
};

} // namespace quillory::app
