// The built-in character ("Character" mesh): a small figure about one unit tall, feet at the
// origin, facing +z, made of rigid parts that the procedural poses turn about their joints. Shared
// by the mesh builder (which shapes each part around its joint) and the pose code (which moves
// them).
#pragma once

#include <array>
#include <string_view>

#include <glm/glm.hpp>

namespace platform {

enum class CharacterPart { Torso, Head, LeftArm, RightArm, LeftLeg, RightLeg, Eyes, Count };

constexpr int kCharacterPartCount = static_cast<int>(CharacterPart::Count);

struct CharacterRig {
  // Where each part turns, in the character's space. The torso turns about the hips, the head
  // about the neck, limbs about the shoulders and hips; the eyes move with the head.
  static glm::vec3 Joint(CharacterPart part);
  // The material slot a part is drawn with: the head (and only it) takes slot 1 when the renderer
  // has a second material; the eyes are always dark.
  static int MaterialSlot(CharacterPart part, int materialCount);
  static std::string_view Name(CharacterPart part);

  static constexpr float kHipHeight = 0.40f;
  static constexpr float kShoulderHeight = 0.72f;
  static constexpr float kNeckHeight = 0.78f;
  static constexpr float kHeadRadius = 0.14f;
  static constexpr float kLegLength = 0.40f;
  static constexpr float kArmLength = 0.30f;
  static constexpr float kLimbRadius = 0.055f;
  static constexpr float kHipHalfWidth = 0.085f;
  static constexpr float kShoulderHalfWidth = 0.19f;
};

}  // namespace platform
