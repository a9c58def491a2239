#include "platform/scene/object.h"

#include "platform/scene/object_arena.h"

namespace platform {

namespace {
uint64_t g_nextInstanceId = 1;
uint64_t g_deletedCount = 0;
}  // namespace

uint64_t Object::deletedCount() {
  return g_deletedCount;
}

void* Object::operator new(std::size_t size) {
  return object_arena::Allocate(size);
}
void Object::operator delete(void* memory, std::size_t size) noexcept {
  object_arena::Free(memory, size);
}

// The anchor is made right after the object, so it lies beside it in the arena.
Object::Object()
    : anchor_(std::allocate_shared<detail::Anchor>(object_arena::Allocator<detail::Anchor>())),
      instanceId_(g_nextInstanceId++) {
  anchor_->object = this;
}

Object::~Object() {
  anchor_->object = nullptr;
  ++g_deletedCount;
}

}  // namespace platform
