#include "fake_impl.h"

namespace quillory::fake {

void addDocRoutes(FakeService::Impl &) {}

}  // namespace quillory::fake
