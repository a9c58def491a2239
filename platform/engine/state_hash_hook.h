// The hook through which a game layer offers a hash of its state to the headless front-end, which
// knows nothing of the game: the game registers one writer statically (as the built-in player is
// registered); with --state-hash the front-end asks it after every frame and writes one line per
// frame. Two runs of the same seed and input that stay in step give the same lines, whichever
// compiler, optimisation or standard library built them; the first line that differs is the first
// frame at which they parted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace platform {

class Engine;

// FNV-1a (64 bits) over exact bit patterns: a float counts by its bits, so values that print
// alike but differ in the last bit hash apart. Values are taken in the order they are added.
class StateHash {
 public:
  void Add(std::uint32_t value);
  void Add(std::int32_t value) { Add(static_cast<std::uint32_t>(value)); }
  void Add(bool value) { Add(static_cast<std::uint32_t>(value ? 1 : 0)); }
  void Add(float value);
  void Add(const glm::vec3& value);
  // The length, then the bytes: "ab","c" and "a","bc" hash apart.
  void Add(std::string_view text);
  // A text literal is a text, not a pointer turned into a bool.
  void Add(const char* text) { Add(std::string_view(text)); }
  std::uint64_t value() const { return value_; }

 private:
  void Byte(std::uint8_t byte);

  std::uint64_t value_ = 0xcbf29ce484222325ull;
};

// What one frame's line says besides the hash, for reading a line without the program.
struct StateHashSummary {
  int level = -1;     // the level index, -1 before there is one
  std::string state;  // the game's state ("Title", "InGame", ...), empty without a game
  int headCount = 0;  // the crowd's size, 0 without a crowd
};

// Adds the game's state, in a fixed order, to `hash` and fills `summary`.
using StateHashWriter =
    std::function<void(Engine& engine, StateHash& hash, StateHashSummary& summary)>;

// One writer per program; a later registration replaces the earlier one. Returns true so it can
// initialise a static in the registering .cpp.
bool RegisterStateHash(StateHashWriter writer);
// The registered writer, or null when no layer offers one.
const StateHashWriter* RegisteredStateHash();

}  // namespace platform
