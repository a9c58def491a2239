// The sunflower spiral, computed in float throughout, with the portable sine and cosine, so that
// every platform lays the same slots;
// tween resets through the engine's tween runner; the tester build's log.
#include "game/support/utils.h"

#include <algorithm>
#include <cmath>

#include "game/flow/game_manager.h"
#include "platform/base/log.h"
#include "platform/base/portable_math.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween_runner.h"

std::vector<glm::vec3> Utils::GeneratePointsInsideCircle(const glm::vec3& positionSpawn,
                                                         const glm::quat& rotationSpawn,
                                                         float pointRadius, int numberOfPosition) {
  std::vector<glm::vec3> points;
  GeneratePointsInsideCircle(positionSpawn, rotationSpawn, pointRadius, numberOfPosition, points);
  return points;
}

void Utils::GeneratePointsInsideCircle(const glm::vec3& positionSpawn,
                                       const glm::quat& rotationSpawn, float pointRadius,
                                       int numberOfPosition, std::vector<glm::vec3>& points) {
  points.clear();
  if (numberOfPosition <= 0) return;
  points.reserve(static_cast<std::size_t>(numberOfPosition));

  const float discRadius =
      std::sqrt(pointRadius * pointRadius * static_cast<float>(numberOfPosition));
  // With one point the divisor stays 1 so the lone point sits at the centre.
  const int divisor = std::max(2, numberOfPosition) - 1;
  const float anglePerPoint = turnFraction * 6.2831855f;
  for (int i = 0; i < numberOfPosition; ++i) {
    const float fraction = static_cast<float>(i) / static_cast<float>(divisor);
    const float radius = discRadius * std::pow(fraction, powFactor);
    const float angle = anglePerPoint * static_cast<float>(i);
    const glm::vec3 local(radius * platform::PortableCos(angle), 0.0f,
                          radius * platform::PortableSin(angle));
    points.push_back(positionSpawn + rotationSpawn * local);
  }
}

void Utils::ResetTween(platform::TweenKey pType, bool pComplete) {
  if (!platform::Engine::HasCurrent()) return;
  platform::TweenRunner& tweens = platform::engine().tweens();
  if (!tweens.IsTweening(pType)) return;
  // Kill with `complete` completes each tween (end values, OnComplete) and then ends it.
  tweens.Kill(pType, pComplete);
}

bool Utils::LogEnabled() {
  const GameManager* game = GameManager::instance();
  return game && game->debug;
}

void Utils::WriteLog(const std::string& pText) {
  platform::Log::Message(pText);
}
