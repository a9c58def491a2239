/*
 * Ties each object to its shared anchor, emptied on destruction so that handles read null.
 */
#include "platform/scene/object.h"

namespace platform {

namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : anchor_(std::make_shared<detail::Anchor>()), instanceId_(g_nextInstanceId++) {
  anchor_->object = this;
}

Object::~Object() {
  anchor_->object = nullptr;
}

}  // namespace platform
