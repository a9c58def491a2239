// The pose table: one small function per kind of pose, each a few sine waves.
#include "backends/render/character_pose.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {

namespace {

constexpr float kTau = glm::two_pi<float>();

// Gives write access to one part's angles. Count is not a valid part here, as it would index past
// the array.
glm::vec3& Part(CharacterPose& p, CharacterPart part) {
  return p.parts[static_cast<int>(part)];
}

// A sine between -1 and 1 that repeats hz times per second; offset is in radians. At 0.3 Hz one
// cycle takes about 3.3 seconds.
float Wave(float t, float hz, float offset = 0) {
  return std::sin(kTau * hz * t + offset);
}

// Arms: forward swing (negative x) and sideways raise (outward, mirrored per side).
void Arms(CharacterPose& p, float leftForward, float leftOut, float rightForward, float rightOut) {
  // Replaces all three angles of both arms, so any extra turn about y must be set after this call.
  // An outward value of 150 becomes z -150 on the left and 150 on the right.
  Part(p, CharacterPart::LeftArm) = {-leftForward, 0, -leftOut};
  Part(p, CharacterPart::RightArm) = {-rightForward, 0, rightOut};
}
void Legs(CharacterPose& p, float leftForward, float rightForward) {
  Part(p, CharacterPart::LeftLeg) = {-leftForward, 0, 0};
  Part(p, CharacterPart::RightLeg) = {-rightForward, 0, 0};
}

void Idle(const PoseInputs& in, CharacterPose& p) {
  // The phase shifts the clock, so figures with different phases do not move in step.
  const float t = in.time + in.phase;
  // The torso and arms share one slow rhythm, while the head looks from side to side at half that
  // rate.
  Part(p, CharacterPart::Torso) = {2.0f * Wave(t, 0.3f), 0, 0};
  Part(p, CharacterPart::Head) = {0, 12.0f * Wave(t, 0.15f), 0};
  Arms(p, 3, 6 + 2 * Wave(t, 0.3f), 3, 6 + 2 * Wave(t, 0.3f));
}

void Walk(const PoseInputs& in, CharacterPose& p) {
  const float t = in.time + in.phase;
  int variant = in.walkVariant % 4;
  // The remainder of a negative number is negative in C++: variant -1 gives -1 and is moved to 3,
  // so every value picks a real variant.
  if (variant < 0) variant += 4;
  const float stride = variant == 2 ? 2.6f : 1.9f;
  const float swing = std::sin(kTau * stride * t);
  const float legSwing = variant == 2 ? 42.0f : 32.0f;
  // The legs are always opposite: at swing 1 a walker's left leg is 32 degrees forward and the
  // right one 32 back.
  Legs(p, legSwing * swing, -legSwing * swing);
  // The body is highest when the legs pass each other and lowest at full stride, which gives two
  // bobs for each swing cycle.
  p.rootOffset.y = 0.035f * std::abs(std::cos(kTau * stride * t));
  Part(p, CharacterPart::Torso) = {variant == 2 ? 12.0f : 5.0f, 4.0f * swing, 2.0f * swing};
  switch (variant) {
    case 0:  // arms swing against the legs
      Arms(p, -28 * swing, 6, 28 * swing, 6);
      break;
    case 1:  // cheering: arms up, waving
      // Each arm moves between 135 and 165 degrees, one rising as the other falls.
      Arms(p, 10, 150 + 15 * Wave(t, 2.0f), 10, 150 - 15 * Wave(t, 2.0f));
      break;
    case 2:  // running: big bent swing
      Arms(p, -50 * swing + 20, 10, 50 * swing + 20, 10);
      break;
    default:  // arms held out in front
      Arms(p, 80 + 5 * swing, 5, 80 - 5 * swing, 5);
      break;
  }
  // Comes after the switch because it overrides the arms of whichever variant was chosen.
  if (in.holding) Arms(p, 150, 12, 150, 12);  // both hands up on the carried prop
}

void Jump(const PoseInputs& in, CharacterPose& p) {
  // Runs from 0 to just under 1, as Compute calls this only while jumpAge lies within the jump.
  const float u = in.jumpAge / CharacterPoses::kJumpSeconds;
  // A parabola that is 0 at both ends and peaks halfway: 4 * 0.32 * 0.5 * 0.5 = 0.32. It is added,
  // so a walker keeps its bob.
  p.rootOffset.y += 4.0f * 0.32f * u * (1.0f - u);
  Legs(p, 35 * std::sin(glm::pi<float>() * u), 10 * std::sin(glm::pi<float>() * u));
  // A figure that holds something keeps the arms set by the pose beneath the jump.
  if (!in.holding) Arms(p, 20, 130, 20, 130);
}

void WaveHand(const PoseInputs& in, CharacterPose& p) {
  const float t = in.time + in.phase;
  // Idle supplies the torso's motion; the arms and head it sets are then replaced.
  Idle(in, p);
  Arms(p, 3, 8, 15, 150 + 22 * Wave(t, 1.6f));
  Part(p, CharacterPart::Head) = {-5, 0, 6 * Wave(t, 0.8f)};
}

void Bang(const PoseInputs& in, CharacterPose& p) {
  const float t = in.time + in.phase;
  const float hit = Wave(t, 3.2f);
  Part(p, CharacterPart::Torso) = {16 + 8 * hit, 0, 0};
  // The arms strike in turn: at hit 1 the left is at 140 degrees and the right at 50, and at hit
  // -1 the reverse.
  Arms(p, 95 + 45 * hit, 10, 95 - 45 * hit, 10);
  Legs(p, 18, -12);
  p.rootOffset.y = 0.01f * std::abs(hit);
}

void Dance(const PoseInputs& in, CharacterPose& p) {
  const float t = in.time + in.phase;
  int variant = in.danceVariant % 4;
  if (variant < 0) variant += 4;
  const float beat = Wave(t, 2.0f);
  p.rootOffset.y = 0.07f * std::abs(std::sin(kTau * 1.0f * t));
  switch (variant) {
    case 0:  // arms up, swaying
      Arms(p, 10, 160 + 15 * beat, 10, 160 - 15 * beat);
      Part(p, CharacterPart::Torso) = {0, 0, 10 * beat};
      Part(p, CharacterPart::Head) = {0, 0, -8 * beat};
      break;
    case 1:  // spinning with the arms out
      // A full turn takes 1.8 seconds, and the remainder keeps the angle below 360: at t = 2 it is
      // 40. Blend handles the jump back to 0.
      p.rootYaw = std::fmod(200.0f * t, 360.0f);
      Arms(p, 0, 90 + 10 * beat, 0, 90 - 10 * beat);
      break;
    case 2:  // twisting, knees bent
      Part(p, CharacterPart::Torso) = {8, 30 * beat, 0};
      Arms(p, 70 + 30 * beat, 20, 70 - 30 * beat, 20);
      Legs(p, 25, 25);
      // Replaces the bounce set before the switch, keeping the body low, between -0.03 and 0.01.
      p.rootOffset.y = -0.03f + 0.04f * std::abs(beat);
      break;
    default:  // pointing up and down in turn
      // The arms swap in a single step when the beat changes sign, every quarter of a second.
      Arms(p, 0, beat > 0 ? 150 : 30, 0, beat > 0 ? 30 : 150);
      Part(p, CharacterPart::Torso) = {0, 0, 8 * beat};
      Legs(p, 10 * beat, -10 * beat);
      break;
  }
}

void Cry(const PoseInputs& in, CharacterPose& p) {
  const float t = in.time + in.phase;
  const float sob = Wave(t, 5.0f);
  Part(p, CharacterPart::Torso) = {14 + 3 * sob, 0, 0};
  Part(p, CharacterPart::Head) = {28 + 4 * sob, 0, 0};
  // The negative outward angle brings the raised arms inward, in front of the head.
  Arms(p, 135, -18, 135, -18);
  p.rootOffset.y = 0.006f * sob;
}

void DiscJockey(const PoseInputs& in, CharacterPose& p) {
  const float t = in.time + in.phase;
  const float nod = Wave(t, 2.0f);
  Part(p, CharacterPart::Head) = {10 + 10 * nod, 0, 0};
  Part(p, CharacterPart::Torso) = {8, 0, 0};
  if (in.discJockeyVariant % 2 == 0) {
    Arms(p, 75, 8, 75 + 10 * Wave(t, 4.0f), 8);
    // Must follow Arms, which sets this angle to 0.
    Part(p, CharacterPart::RightArm).y = 20 * Wave(t, 4.0f);
  } else {
    Arms(p, 75, 8, 20, 150 + 15 * nod);  // one hand on the decks, one in the air
  }
  p.rootOffset.y = 0.02f * std::abs(nod);
}

// The result lies within -180 to 180. From 350 to 10 the difference is -340, which becomes 20, so
// the turn crosses 0 instead of going all the way back.
float ShortestAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// A point is rolled about z first, then tipped about x, then turned about y. Another order would
// change every pose that combines axes.
glm::mat4 Turn(const glm::vec3& degrees) {
  glm::mat4 m(1.0f);
  m = glm::rotate(m, glm::radians(degrees.y), glm::vec3(0, 1, 0));
  m = glm::rotate(m, glm::radians(degrees.x), glm::vec3(1, 0, 0));
  m = glm::rotate(m, glm::radians(degrees.z), glm::vec3(0, 0, 1));
  return m;
}

// Read from right to left: the joint is moved to the origin, the turn is applied and the joint is
// put back, so it stays where it was.
glm::mat4 About(const glm::vec3& joint, const glm::vec3& degrees) {
  return glm::translate(glm::mat4(1.0f), joint) * Turn(degrees) *
         glm::translate(glm::mat4(1.0f), -joint);
}

}  // namespace

// The first match wins, so a figure that is both crying and walking cries. Waving shows only when
// nothing above it applies.
PoseKind CharacterPoses::KindFor(const PoseInputs& in) {
  if (in.crying) return PoseKind::Cry;
  if (in.discJockey) return PoseKind::DiscJockey;
  if (in.dancing) return PoseKind::Dance;
  if (in.block) return PoseKind::Bang;
  if (in.walk) return PoseKind::Walk;
  if (in.waving) return PoseKind::Wave;
  return PoseKind::Idle;
}

CharacterPose CharacterPoses::Compute(const PoseInputs& in) {
  CharacterPose p;
  p.kind = KindFor(in);
  switch (p.kind) {
    case PoseKind::Idle:
      Idle(in, p);
      break;
    case PoseKind::Walk:
      Walk(in, p);
      break;
    case PoseKind::Wave:
      WaveHand(in, p);
      break;
    case PoseKind::Bang:
      Bang(in, p);
      break;
    case PoseKind::Dance:
      Dance(in, p);
      break;
    case PoseKind::Cry:
      Cry(in, p);
      break;
    case PoseKind::DiscJockey:
      DiscJockey(in, p);
      break;
  }
  // A jump is laid over walking or idling and leaves kind unchanged; other poses ignore it. A
  // negative jumpAge means no jump.
  const bool canJump = p.kind == PoseKind::Walk || p.kind == PoseKind::Idle;
  if (canJump && in.jumpAge >= 0 && in.jumpAge < kJumpSeconds) Jump(in, p);
  return p;
}

CharacterPose CharacterPoses::Blend(const CharacterPose& current, const CharacterPose& target,
                                    float amount) {
  const float k = glm::clamp(amount, 0.0f, 1.0f);
  // Kind comes from the target at once, even when amount is 0; only the offset and angles are
  // blended.
  CharacterPose out = target;
  out.rootOffset = glm::mix(current.rootOffset, target.rootOffset, k);
  // The result may pass 360: halfway from 350 to 10 gives 360. It turns the figure the same way,
  // and ShortestAngle copes with it in the next blend.
  out.rootYaw = current.rootYaw + ShortestAngle(current.rootYaw, target.rootYaw) * k;
  for (int i = 0; i < kCharacterPartCount; ++i)
    for (int axis = 0; axis < 3; ++axis)
      out.parts[i][axis] =
          current.parts[i][axis] + ShortestAngle(current.parts[i][axis], target.parts[i][axis]) * k;
  return out;
}

std::array<glm::mat4, kCharacterPartCount> CharacterPoses::PartMatrices(const CharacterPose& pose) {
  const glm::mat4 root = glm::translate(glm::mat4(1.0f), pose.rootOffset) *
                         glm::rotate(glm::mat4(1.0f), glm::radians(pose.rootYaw), {0, 1, 0});
  auto joint = [](CharacterPart part) { return CharacterRig::Joint(part); };
  auto angles = [&](CharacterPart part) { return pose.parts[static_cast<int>(part)]; };
  const glm::mat4 torso = root * About(joint(CharacterPart::Torso), angles(CharacterPart::Torso));
  std::array<glm::mat4, kCharacterPartCount> out;
  out[static_cast<int>(CharacterPart::Torso)] = torso;
  // The joint is given in rest coordinates because this turn is applied before the torso's, which
  // then carries the head along.
  const glm::mat4 head = torso * About(joint(CharacterPart::Head), angles(CharacterPart::Head));
  out[static_cast<int>(CharacterPart::Head)] = head;
  // The eyes reuse the head's matrix, so angles stored for the Eyes part have no effect.
  out[static_cast<int>(CharacterPart::Eyes)] = head;
  for (CharacterPart arm : {CharacterPart::LeftArm, CharacterPart::RightArm})
    out[static_cast<int>(arm)] = torso * About(joint(arm), angles(arm));
  // The legs hang from the root and not the torso, so bending the torso leaves the feet in place.
  for (CharacterPart leg : {CharacterPart::LeftLeg, CharacterPart::RightLeg})
    out[static_cast<int>(leg)] = root * About(joint(leg), angles(leg));
  return out;
}

}  // namespace platform
