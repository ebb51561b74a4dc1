#include "fake_impl.h"

namespace quillory::fake {

void addTaskRoutes(FakeService::Impl &) {}

}  // namespace quillory::fake
