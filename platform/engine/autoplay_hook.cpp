/*
 * Keeps the autoplay factory in a function-local static, so registration works from static
 * initialisers in any order.
 */
#include "platform/engine/autoplay_hook.h"

namespace platform {

namespace {
AutoplayFactory& Factory() {
  static AutoplayFactory factory;
  return factory;
}
}  // namespace

bool RegisterAutoplay(AutoplayFactory factory) {
  Factory() = std::move(factory);
  return true;
}

const AutoplayFactory* RegisteredAutoplay() {
  return Factory() ? &Factory() : nullptr;
}

}  // namespace platform
