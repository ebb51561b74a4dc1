#pragma once

#include "platform/app_lifecycle.h"

namespace quillory::test {

// Life-cycle notices sent by the test.
class FakeAppLifecycle final : public app::AppLifecycle {
    Q_OBJECT

public:
    using AppLifecycle::AppLifecycle;
    void send(State state) { emit stateChanged(state); }
};

} // namespace quillory::test
