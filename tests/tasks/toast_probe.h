#pragma once

// Holds the toast area on the first toast shown since reset(), so a test
// can read what the user was told.

#include "support/fake_clock.h"
#include "toast_queue.h"

namespace quillory::test {

struct ToastProbe {
    // Never advanced: the first toast stays.
    FakeClock clock;

    void reset() { app::ToastQueue::instance().setClock(&clock); }
    ~ToastProbe() { app::ToastQueue::instance().setClock(nullptr); }
    QString message() const { return app::ToastQueue::instance().message(); }
    bool error() const { return app::ToastQueue::instance().error(); }
};

} // namespace quillory::test
