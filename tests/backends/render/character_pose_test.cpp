// Procedural poses: which pose the parameters pick, that the poses move the parts they should,
// and that blending and the part matrices keep the figure together.
#include "backends/render/character_pose.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {
namespace {

// The angles are in degrees, one vector per part, indexed by the enum's value.
glm::vec3 Angles(const CharacterPose& p, CharacterPart part) {
  return p.parts[static_cast<int>(part)];
}

TEST(CharacterPose, ParametersPickOnePoseInPriorityOrder) {
  struct Case {
    const char* what;
    PoseInputs in;
    PoseKind kind;
  };
  // Starts from default inputs and changes only what the given function sets, so each case names
  // just the parameters it is about.
  auto with = [](auto set) {
    PoseInputs in;
    set(in);
    return in;
  };
  // Taken together, the cases rank crying over dancing, dancing over a block, a block over
  // walking, and walking over waving.
  const Case cases[] = {
      {"nothing set", {}, PoseKind::Idle},
      {"walk", with([](PoseInputs& i) { i.walk = true; }), PoseKind::Walk},
      {"waving", with([](PoseInputs& i) { i.waving = true; }), PoseKind::Wave},
      {"walking wins over waving", with([](PoseInputs& i) { i.walk = i.waving = true; }),
       PoseKind::Walk},
      {"a block stops the walk", with([](PoseInputs& i) { i.walk = i.block = true; }),
       PoseKind::Bang},
      {"dancing at the end", with([](PoseInputs& i) { i.walk = i.block = i.dancing = true; }),
       PoseKind::Dance},
      {"the disc jockey", with([](PoseInputs& i) { i.dancing = i.discJockey = true; }),
       PoseKind::DiscJockey},
      {"crying wins over everything",
       with([](PoseInputs& i) { i.walk = i.dancing = i.block = i.crying = true; }), PoseKind::Cry},
  };
  for (const Case& c : cases) {
    // The kind is checked both on its own and in the computed pose, so the two can't drift apart.
    EXPECT_EQ(CharacterPoses::KindFor(c.in), c.kind) << c.what;
    EXPECT_EQ(CharacterPoses::Compute(c.in).kind, c.kind) << c.what;
  }
}

TEST(CharacterPose, WalkingSwingsTheLegsAgainstEachOther) {
  PoseInputs in;
  in.walk = true;
  float largest = 0;
  // A single moment could catch the legs as they pass each other, both near 0, so the stride is
  // the largest angle over about twenty samples.
  for (float t = 0; t < 1.0f; t += 0.05f) {
    in.time = t;
    const CharacterPose p = CharacterPoses::Compute(in);
    const float left = Angles(p, CharacterPart::LeftLeg).x;
    const float right = Angles(p, CharacterPart::RightLeg).x;
    EXPECT_NEAR(left, -right, 1e-4f) << "t " << t;
    largest = std::max(largest, std::abs(left));
  }
  EXPECT_GT(largest, 20.0f);  // a visible stride
}

TEST(CharacterPose, EveryVariantOfEveryPoseMoves) {
  // Two moments of each pose differ: nothing stands frozen.
  for (int variant = 0; variant < 5; ++variant) {
    // These numbers are local to the test and pick one flag each; they are not PoseKind values.
    for (int kind = 0; kind < 6; ++kind) {
      PoseInputs in;
      // All three variants are set alike, so the chosen pose gets this one whichever field it
      // reads.
      in.walkVariant = in.danceVariant = in.discJockeyVariant = variant;
      in.walk = kind == 0;
      in.waving = kind == 1;
      in.block = kind == 2;
      in.dancing = kind == 3;
      in.crying = kind == 4;
      in.discJockey = kind == 5;
      in.time = 0.1f;
      const CharacterPose a = CharacterPoses::Compute(in);
      in.time = 0.33f;
      const CharacterPose b = CharacterPoses::Compute(in);
      // Height, turn and part angles are simply added up, so a change of little more than one
      // degree in one part is enough. A sideways shift of the root is not counted.
      float change = std::abs(a.rootOffset.y - b.rootOffset.y) + std::abs(a.rootYaw - b.rootYaw);
      for (int i = 0; i < kCharacterPartCount; ++i) change += glm::length(a.parts[i] - b.parts[i]);
      EXPECT_GT(change, 1.0f) << "pose " << kind << " variant " << variant;
    }
  }
}

TEST(CharacterPose, AJumpLiftsTheFigureAndLandsIt) {
  PoseInputs in;
  in.walk = true;
  in.time = 0.0f;
  // The time stays 0 for the jump as well, so the walk's own height is the same in each reading
  // and only the jump makes a difference.
  const float ground = CharacterPoses::Compute(in).rootOffset.y;
  in.jumpAge = CharacterPoses::kJumpSeconds * 0.5f;
  EXPECT_GT(CharacterPoses::Compute(in).rootOffset.y, ground + 0.25f);
  in.jumpAge = CharacterPoses::kJumpSeconds;  // over
  EXPECT_NEAR(CharacterPoses::Compute(in).rootOffset.y, ground, 1e-4f);
  // Nobody jumps while crying or dancing.
  in.jumpAge = CharacterPoses::kJumpSeconds * 0.5f;
  in.crying = true;
  // Walking is still set, but crying outranks it. The limit is above 0 to leave room for a little
  // movement of the pose itself.
  EXPECT_LT(CharacterPoses::Compute(in).rootOffset.y, 0.05f);
}

TEST(CharacterPose, BlendGoesTheShortWayRound) {
  CharacterPose from, to;
  from.rootYaw = 350;
  to.rootYaw = 10;
  from.parts[0].x = -170;
  to.parts[0].x = 170;
  // From 350 to 10 the short way is 20 degrees forward, so half way is 360, where a plain average
  // would give 180. From -170 to 170 it is 20 degrees back, to -180.
  const CharacterPose half = CharacterPoses::Blend(from, to, 0.5f);
  // Adding a turn and taking the remainder accepts 0 and 360 alike; the absolute value below does
  // the same for 180 and -180.
  EXPECT_NEAR(std::fmod(half.rootYaw + 360, 360), 0.0f, 1e-3f);
  EXPECT_NEAR(std::abs(half.parts[0].x), 180.0f, 1e-3f);
  EXPECT_FLOAT_EQ(CharacterPoses::Blend(from, to, 0).rootYaw, 350);
  EXPECT_NEAR(std::fmod(CharacterPoses::Blend(from, to, 1).rootYaw + 360, 360), 10, 1e-3f);
  // Amounts outside 0..1 are clamped.
  EXPECT_FLOAT_EQ(CharacterPoses::Blend(from, to, -3).rootYaw, 350);
}

TEST(CharacterPose, TheHeadAndArmsFollowTheTorsoButTheLegsDoNot) {
  CharacterPose p;
  p.parts[static_cast<int>(CharacterPart::Torso)] = {40, 0, 0};  // a deep bow
  const auto m = CharacterPoses::PartMatrices(p);
  auto moved = [&](CharacterPart part, glm::vec3 point) {
    // The 1 in the fourth component makes the matrix's translation apply to the point.
    return glm::vec3(m[static_cast<int>(part)] * glm::vec4(point, 1));
  };
  const glm::vec3 neck = CharacterRig::Joint(CharacterPart::Head);
  EXPECT_GT(moved(CharacterPart::Head, neck).z, 0.1f);  // the head goes forward with the bow
  EXPECT_LT(moved(CharacterPart::Head, neck).y, neck.y);
  const glm::vec3 hip = CharacterRig::Joint(CharacterPart::LeftLeg);
  // The hip is the point the leg turns about, so it stays put only if the torso's bow is not
  // passed on to the leg.
  EXPECT_NEAR(glm::length(moved(CharacterPart::LeftLeg, hip) - hip), 0.0f, 1e-5f);
  // The eyes stay on the head.
  const glm::vec3 eye(0, 0.9f, 0.12f);
  // Both matrices are applied to the same point, so any difference would show the eyes sliding
  // over the face.
  EXPECT_NEAR(glm::length(moved(CharacterPart::Eyes, eye) - moved(CharacterPart::Head, eye)), 0.0f,
              1e-5f);
}

TEST(CharacterPose, RootOffsetAndTurnMoveEveryPart) {
  CharacterPose p;
  p.rootOffset = {0, 0.5f, 0};
  p.rootYaw = 90;
  const auto m = CharacterPoses::PartMatrices(p);
  for (int i = 0; i < kCharacterPartCount; ++i) {
    // A fourth component of 0 leaves out the translation, so only the turn is measured.
    const glm::vec3 forward = glm::vec3(m[i] * glm::vec4(0, 0, 1, 0));
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f) << i;  // +z turned a quarter to +x
    // Column 3 holds the translation. A turn about the vertical axis leaves heights alone, so each
    // part shows the root's 0.5 unchanged.
    EXPECT_NEAR(m[i][3].y, 0.5f, 1e-5f) << i;
  }
}

}  // namespace
}  // namespace platform
