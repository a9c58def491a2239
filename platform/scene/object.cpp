#include "platform/scene/object.h"

namespace platform {

namespace {
uint64_t g_nextInstanceId = 1;
uint64_t g_deletedCount = 0;
}  // namespace

uint64_t Object::deletedCount() {
  return g_deletedCount;
}

Object::Object() : anchor_(std::make_shared<detail::Anchor>()), instanceId_(g_nextInstanceId++) {
  anchor_->object = this;
}

Object::~Object() {
  anchor_->object = nullptr;
  ++g_deletedCount;
}

}  // namespace platform
