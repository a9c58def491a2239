// Named values that the game publishes for whoever watches it from outside: the browser page's
// read-only hook (window.throng.state()), test drivers, tools. The game sets them as they change;
// readers take them all at once as one JSON object. Process-wide, main thread only.
//
// The page's hook reads these names: "state" (the game state's name), "level" (the level
// index), "headCount" (the crowd's size), "crowdX" and "crowdZ" (the crowd root's position).
#pragma once

#include <string>
#include <string_view>

namespace platform {

class StateProbe {
 public:
  StateProbe() = delete;

  // A name keeps the place it was first set at; setting it again replaces its value (of either
  // kind). Numbers that are not finite are published as null.
  static void Set(std::string_view name, double value);
  static void SetText(std::string_view name, std::string_view value);
  static void Remove(std::string_view name);
  static void Clear();

  // {"name": value, ...} in the order the names were first set.
  static std::string ToJson();
};

}  // namespace platform
