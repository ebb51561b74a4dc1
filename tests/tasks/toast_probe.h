#pragma once

// Holds the toast area on the first toast shown since reset(), so a test
// can read what the user was told.

#include "app_services.h"
#include "support/fake_clock.h"
#include "toast_queue.h"

namespace quillory::test {

struct ToastProbe {
    // Never advanced: the first toast stays.
    FakeClock clock;

    void reset() { app::services().toasts().setClock(&clock); }
    ~ToastProbe() { app::services().toasts().setClock(nullptr); }
    QString message() const { return app::services().toasts().message(); }
    bool error() const { return app::services().toasts().error(); }
};

} // namespace quillory::test
