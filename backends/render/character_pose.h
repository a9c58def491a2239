// Procedural poses of the built-in character: what a character's animation parameters look like on
// screen (walking with its variants, idle, waving, holding a prop, banging at a block, jumping,
// dancing with its variants, crying, playing the disc jockey). Pure functions of the inputs, so a
// pose can be checked without drawing; PoseTracker reads the inputs from an Animator.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "backends/render/character_rig.h"

namespace platform {

enum class PoseKind { Idle, Walk, Wave, Bang, Dance, Cry, DiscJockey };

// What the animation parameters say, read for one frame.
struct PoseInputs {
  float time = 0;   // seconds on the controller's clock
  float phase = 0;  // seconds added to the cycles, so that a crowd does not move in step
  bool walk = false;
  bool holding = false;
  bool waving = false;
  bool block = false;
  bool dancing = false;
  bool crying = false;
  bool discJockey = false;
  int walkVariant = 0;
  int danceVariant = 0;
  int discJockeyVariant = 0;
  float jumpAge = -1;  // seconds since the last jump began; negative when not jumping
};

// Angles in degrees. Each part turns about its joint (CharacterRig::Joint): x tips the part's
// front down (a hanging limb swings back), y turns it left/right, z rolls it toward -x/+x.
struct CharacterPose {
  PoseKind kind = PoseKind::Idle;
  glm::vec3 rootOffset{0.0f};                          // the whole figure, feet included
  float rootYaw = 0;                                   // the whole figure about the vertical axis
  std::array<glm::vec3, kCharacterPartCount> parts{};  // Torso turns the head and arms with it
};

class CharacterPoses {
 public:
  // Seconds a jump lasts.
  static constexpr float kJumpSeconds = 0.55f;

  static PoseKind KindFor(const PoseInputs& in);
  static CharacterPose Compute(const PoseInputs& in);
  // Moves `current` toward `target` by `amount` (0 keeps it, 1 jumps to it), angles the short way.
  static CharacterPose Blend(const CharacterPose& current, const CharacterPose& target,
                             float amount);
  // Each part's matrix in the character's space: root offset and turn, the torso about the hips
  // carrying the head and arms, the legs about the hips.
  static std::array<glm::mat4, kCharacterPartCount> PartMatrices(const CharacterPose& pose);
};

}  // namespace platform
