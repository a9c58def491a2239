// Procedural poses of the built-in character: what its motions look like on screen (walking with
// its variants, idle, waving, holding a prop, banging at a block, jumping, dancing with its
// variants, crying, playing the disc jockey). Pure functions of the inputs (PoseInputs, which a
// registered pose rule fills from an Animator; see PoseTracker), so a pose can be checked without
// drawing.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "backends/render/character_rig.h"
#include "platform/presentation/pose_rule.h"

namespace platform {

enum class PoseKind { Idle, Walk, Wave, Bang, Dance, Cry, DiscJockey };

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
  static constexpr float kJumpSeconds = PoseInputs::kJumpSeconds;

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
