// Pose rules: how a set of animation parameters (one Animator controller, e.g. a game's
// "Character") becomes the built-in character's motions. A rule reads the parameters it knows
// through a PoseReading and says which motions play (PoseInputs); the renderer turns those into
// the figure's pose. Rules are registered by name (presentation_registry.h), so the renderer knows
// no game's parameter names.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Animator;

// The built-in character's motions for one frame. Several may be set; the renderer picks one by
// priority (crying, disc jockey, dancing, banging at a block, walking, waving, standing), and a
// jump plays on top of walking or standing.
struct PoseInputs {
  // Seconds a jump lasts.
  static constexpr float kJumpSeconds = 0.55f;

  float time = 0;   // seconds on the controller's clock (set by the renderer)
  float phase = 0;  // seconds added to the cycles, so that a crowd does not move in step (ditto)
  bool walk = false;
  bool holding = false;  // both hands up on a carried prop
  bool waving = false;
  bool block = false;  // banging at something in the way
  bool dancing = false;
  bool crying = false;
  bool discJockey = false;
  int walkVariant = 0;
  int danceVariant = 0;
  int discJockeyVariant = 0;
  float jumpAge = -1;  // seconds since the last jump began; negative when not jumping
};

// What a rule's reads remember of one controller between frames: when its latched triggers fired.
// Forgotten when the controller is rebound. The renderer keeps one per controller.
struct PoseMemory {
  int rebindCount = -1;
  std::vector<std::pair<std::string, float>> firedAt;  // parameter name -> controller time
};

// One frame's reading of one controller, for a rule. Reads of parameters the controller lacks
// give false, 0 or "not fired", without a warning.
class PoseReading {
 public:
  // `memory` is forgotten here when the controller was rebound since it was last used.
  PoseReading(Animator& animator, PoseMemory& memory);

  float now() const;  // the controller's clock (Animator::stateTime)
  bool Bool(std::string_view name) const;
  // A float parameter rounded to the nearest whole number (a variant); 0 when not finite.
  int Variant(std::string_view name) const;
  // A trigger, once fired, stays on until the controller is rebound (the trigger is consumed);
  // a bool of that name is read as it is.
  bool Latched(std::string_view name);
  // Seconds since the trigger last fired (consumed here) while fewer than `lasts`; negative
  // otherwise.
  float SinceTrigger(std::string_view name, float lasts);

 private:
  float& FiredAt(std::string_view name);

  Animator& animator_;
  PoseMemory& memory_;
};

using PoseRule = std::function<PoseInputs(PoseReading&)>;

}  // namespace platform
