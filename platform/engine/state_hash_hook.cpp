/*
 * Folds values byte by byte into a running 64-bit hash, every Add overload ending in Byte, and
 * holds the one writer that feeds it.
 */
#include "platform/engine/state_hash_hook.h"

#include <cstring>

namespace platform {

void StateHash::Byte(std::uint8_t byte) {
  value_ ^= byte;
  value_ *= 0x100000001b3ull;
}

void StateHash::Add(std::uint32_t value) {
  // Little-endian byte order, whatever the machine's.
  for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>(value >> shift));
}

void StateHash::Add(float value) {
  std::uint32_t bits = 0;
  static_assert(sizeof bits == sizeof value);
  // Copies the raw bits, so 0.0 and -0.0 hash apart though they compare equal.
  std::memcpy(&bits, &value, sizeof bits);
  Add(bits);
}

void StateHash::Add(const glm::vec3& value) {
  Add(value.x);
  Add(value.y);
  Add(value.z);
}

void StateHash::Add(std::string_view text) {
  Add(static_cast<std::uint32_t>(text.size()));
  for (const char c : text) Byte(static_cast<std::uint8_t>(c));
}

namespace {
StateHashWriter& Writer() {
  // Built on first use, so a static initialiser in another file can register before this file's
  // statics exist.
  static StateHashWriter writer;
  return writer;
}
}  // namespace

bool RegisterStateHash(StateHashWriter writer) {
  Writer() = std::move(writer);
  return true;
}

const StateHashWriter* RegisteredStateHash() {
  return Writer() ? &Writer() : nullptr;
}

}  // namespace platform
