/*
 * Checks the spiral placement of points in a disc, the reset of tweens and the switchable log. The
 * placement tests are plain calls that need no engine: one compares against a table of known
 * points, the other checks the general rules at larger counts. The remaining tests run on an
 * engine, because tweens advance with its frames and the log depends on a live game manager.
 */
#include "game/support/utils.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "game/crowd_scene.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_runner.h"

namespace {

constexpr float kTolerance = 0.0005f;  // Three decimals.

// Compares axis by axis, so a failure shows which coordinate is off and, through pIndex, at which
// point of the spiral.
void ExpectNear(const glm::vec3& pActual, const glm::vec3& pExpected, int pIndex) {
  EXPECT_NEAR(pActual.x, pExpected.x, kTolerance) << "point " << pIndex;
  EXPECT_NEAR(pActual.y, pExpected.y, kTolerance) << "point " << pIndex;
  EXPECT_NEAR(pActual.z, pExpected.z, kTolerance) << "point " << pIndex;
}

struct SpiralCase {
  const char* name;
  glm::vec3 position;
  glm::quat rotation;
  float pointRadius;
  int count;
  std::vector<glm::vec3> expected;
};

// Point i of n lies pointRadius * sqrt(n) * sqrt(i / (n - 1)) from the centre. Three points of
// radius 1 are thus 0, 1.225 and 1.732 away, the lengths of the vectors in the first case.
TEST(UtilsGeneratePointsInsideCircle, MatchesHandComputedPoints) {
  const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  // A quarter turn about +y takes (x, 0, z) to (z, 0, -x).
  const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  // The last case is the first one turned, then moved: (-0.903, 0, -0.827) turns to (-0.827, 0,
  // 0.903), and adding (5, 1, -2) gives (4.173, 1, -1.097).
  const std::vector<SpiralCase> cases = {
      {"three points",
       glm::vec3(0.0f),
       identity,
       1.0f,
       3,
       {{0.0f, 0.0f, 0.0f}, {-0.903f, 0.0f, -0.827f}, {0.151f, 0.0f, 1.725f}}},
      {"two points",
       glm::vec3(0.0f),
       identity,
       1.0f,
       2,
       {{0.0f, 0.0f, 0.0f}, {-1.043f, 0.0f, -0.955f}}},
      {"one point is the centre", glm::vec3(0.0f), identity, 1.0f, 1, {{0.0f, 0.0f, 0.0f}}},
      {"no point", glm::vec3(0.0f), identity, 1.0f, 0, {}},
      {"negative count", glm::vec3(0.0f), identity, 1.0f, -4, {}},
      {"radius scales the disc",
       glm::vec3(0.0f),
       identity,
       2.0f,
       3,
       {{0.0f, 0.0f, 0.0f}, {-1.806f, 0.0f, -1.655f}, {0.303f, 0.0f, 3.451f}}},
      {"moved and turned",
       glm::vec3(5.0f, 1.0f, -2.0f),
       quarterTurn,
       1.0f,
       3,
       {{5.0f, 1.0f, -2.0f}, {4.173f, 1.0f, -1.097f}, {6.725f, 1.0f, -2.151f}}},
  };
  for (const SpiralCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<glm::vec3> points =
        Utils::GeneratePointsInsideCircle(c.position, c.rotation, c.pointRadius, c.count);
    // A wrong size must end the test here, since the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(points.size(), c.expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      ExpectNear(points[i], c.expected[i], static_cast<int>(i));
    }
  }
}

TEST(UtilsGeneratePointsInsideCircle, CentreFirstRimLastEverythingInside) {
  const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  const float pointRadius = 0.35f;
  // Counts start at 2 because a single point is the centre, so the last point would not lie on the
  // rim.
  for (int count : {2, 3, 10, 101, 1000, 10000}) {
    SCOPED_TRACE(count);
    const std::vector<glm::vec3> points =
        Utils::GeneratePointsInsideCircle(glm::vec3(0.0f), identity, pointRadius, count);
    ASSERT_EQ(points.size(), static_cast<std::size_t>(count));
    // For 10000 points this is 0.35 * 100 = 35. The tolerances below are a fraction of it, as
    // float rounding grows with the values.
    const float discRadius = pointRadius * std::sqrt(static_cast<float>(count));
    EXPECT_EQ(points.front(), glm::vec3(0.0f));
    EXPECT_NEAR(glm::length(points.back()), discRadius, discRadius * 1e-5f);
    for (const glm::vec3& point : points) {
      ASSERT_LE(glm::length(point), discRadius * (1.0f + 1e-5f));
      ASSERT_EQ(point.y, 0.0f);
    }
  }
}

}  // namespace

// ---- Tween resets and the tester log, on a running engine -----------------------------------

namespace crowd_test {
namespace {

class UtilsEngineTest : public EngineTest {};

// The same one-second move is reset half-way in both cases. With the flag true the target jumps to
// z = 10 and the callback runs; with false it stays at z = 5 and the callback is dropped.
TEST_F(UtilsEngineTest, ResetTweenCompletesOrJustKillsTheTweensOfItsTarget) {
  struct Case {
    const char* name;
    bool complete;
    glm::vec3 landsAt;
    bool completionRuns;
  };
  const Case cases[] = {{"completed, then killed", true, glm::vec3(0, 0, 10), true},
                        {"killed where it stands", false, glm::vec3(0, 0, 5), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SceneObject* object = engine().CreateObject("Mover");
    platform::Transform& t = object->transform();
    bool completed = false;
    platform::DOMove(t, glm::vec3(0, 0, 10), 1.0f)
        .SetEase(platform::Ease::Linear)
        .OnComplete([&] { completed = true; });
    Frames(25);  // half-way
    ASSERT_NEAR(t.position().z, 5.0f, 1e-3f);
    Utils::ResetTween(t, c.complete);
    EXPECT_NEAR(glm::distance(t.position(), c.landsAt), 0.0f, 1e-3f);
    EXPECT_EQ(completed, c.completionRuns);
    EXPECT_FALSE(engine().tweens().IsTweening(t));
    const glm::vec3 after = t.position();
    // Fifty frames are a full second here, twice what the tween had left, so a surviving one would
    // show.
    Frames(50);
    EXPECT_EQ(t.position(), after) << "nothing moves it any more";
    engine().Destroy(object);
  }
  // A target without tweens: nothing to do.
  platform::SceneObject* idle = engine().CreateObject("Idle");
  Utils::ResetTween(idle->transform());
  EXPECT_EQ(idle->transform().position(), glm::vec3(0.0f));
}

TEST_F(UtilsEngineTest, LogWritesOnlyInATesterBuild) {
  // Neither this call nor the one with debug off may leave a line, which the comparison below
  // proves.
  Utils::Log("before any game manager");
  GameManager* game = engine().CreateObject("GameManager")->AddComponent<GameManager>();
  Utils::Log(std::string("debug off"));
  game->debug = true;
  Utils::Log(42);
  Utils::Log(std::string("crowd of ") + std::to_string(7));
  std::vector<std::string> written;
  for (const platform::LogLine& line : log.lines())
    if (line.type == platform::LogType::Log) written.push_back(line.message);
  EXPECT_EQ(written, (std::vector<std::string>{"42", "crowd of 7"}));
  EXPECT_TRUE(Utils::LogEnabled());
  // The manager goes at the end of the frame, so Frame must run before LogEnabled is read again.
  engine().Destroy(&game->gameObject());
  Frame();
  EXPECT_FALSE(Utils::LogEnabled()) << "the game manager is gone";
}

}  // namespace
}  // namespace crowd_test
