#include "fake_impl.h"

namespace quillory::fake {

void addMiscRoutes(FakeService::Impl &) {}

}  // namespace quillory::fake
