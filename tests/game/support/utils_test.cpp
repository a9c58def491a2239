#include "game/support/utils.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace {

constexpr float kTolerance = 0.0005f;  // Three decimals.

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

TEST(UtilsGeneratePointsInsideCircle, MatchesHandComputedPoints) {
  const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  // A quarter turn about +y takes (x, 0, z) to (z, 0, -x).
  const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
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
    ASSERT_EQ(points.size(), c.expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      ExpectNear(points[i], c.expected[i], static_cast<int>(i));
    }
  }
}

TEST(UtilsGeneratePointsInsideCircle, CentreFirstRimLastEverythingInside) {
  const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  const float pointRadius = 0.35f;
  for (int count : {2, 3, 10, 101, 1000, 10000}) {
    SCOPED_TRACE(count);
    const std::vector<glm::vec3> points =
        Utils::GeneratePointsInsideCircle(glm::vec3(0.0f), identity, pointRadius, count);
    ASSERT_EQ(points.size(), static_cast<std::size_t>(count));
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
