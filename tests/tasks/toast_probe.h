#pragma once

// Holds the toast area on the first toast shown since reset(), so a test
// can read what the user was told.

#include "delay_clock.h"
#include "toast_queue.h"

namespace quillory::test {

struct ToastProbe : app::DelayClock {
    Id schedule(int, std::function<void()>) override { return ++next; }
    void cancel(Id) override {}
    Id next = 0;

    void reset() { app::ToastQueue::instance().setClock(this); }
    ~ToastProbe() override { app::ToastQueue::instance().setClock(nullptr); }
    QString message() const { return app::ToastQueue::instance().message(); }
    bool error() const { return app::ToastQueue::instance().error(); }
};

} // namespace quillory::test
