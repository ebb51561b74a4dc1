#pragma once

#include <QString>

namespace quillory::app {

// Keeps the screen from blanking while a recording runs. Calls nest: the
// lock is held while enable() calls outnumber disable() calls. Never fails
// and never throws: a desktop without the service simply blanks as usual.
class WakeLock {
public:
    virtual ~WakeLock() = default;
    // `reason` is the caller's text for the desktop's list of inhibitors.
    virtual void enable(const QString &reason) = 0;
    virtual void disable() = 0;
};

} // namespace quillory::app
