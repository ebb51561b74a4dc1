#pragma once

#include "platform/app_lifecycle.h"

namespace quillory::test {

// Life-cycle notices sent by the test, one at a time (also a second pause
// in a row, which the Qt implementation never sends).
class FakeAppLifecycle final : public app::AppLifecycle {
    Q_OBJECT

public:
    enum class State { Resumed, Paused };
    using AppLifecycle::AppLifecycle;
    void send(State state)
    {
        if (state == State::Paused)
            emit paused();
        else
            emit resumed();
    }
};

} // namespace quillory::test
