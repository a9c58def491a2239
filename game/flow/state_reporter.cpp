/*
 * Mirrors readings of the game manager and the crowd into the state probe on each late update. The
 * two halves are independent: while one of the objects is absent, its values are not sent and the
 * other half carries on. The private fields hold what was last sent, and comparing with them
 * decides what goes out.
 */
#include "game/flow/state_reporter.h"

#include "game/flow/game_manager.h"
#include "game/crowd/player_controller.h"
#include "platform/reflection/type_registry.h"
#include "platform/services/state_probe.h"

THRONG_REFLECT(StateReporter, "StateReporter", platform::Behaviour) {}

namespace {
const char* StateName(GameState pState) {
  switch (pState) {
    case GameState::Title:
      return "Title";
    case GameState::InGame:
      return "InGame";
    case GameState::Gameover:
      return "Gameover";
    case GameState::LevelComplete:
      return "LevelComplete";
  }
  return "Unknown";
}
}  // namespace

void StateReporter::LateUpdate() {
  if (GameManager* gm = GameManager::instance()) {
    const char* state = StateName(gm->state);
    if (_state != state) {
      _state = state;
      platform::StateProbe::SetText("state", _state);
    }
    const int level = gm->levelIndex();
    if (level != _level) {
      _level = level;
      platform::StateProbe::Set("level", level);
    }
  }
  if (PlayerController* crowd = PlayerController::instance()) {
    const int headCount = crowd->followerCount() + 1;
    if (headCount != _headCount) {
      _headCount = headCount;
      platform::StateProbe::Set("headCount", headCount);
    }
    const glm::vec3 p = crowd->transform().position();
    // The flag forces the first publication, since a crowd standing at (0, 0) would otherwise
    // match the starting values. A change in either coordinate sends both.
    if (!_crowdKnown || p.x != _crowdX || p.z != _crowdZ) {
      _crowdKnown = true;
      _crowdX = p.x;
      _crowdZ = p.z;
      platform::StateProbe::Set("crowdX", p.x);
      platform::StateProbe::Set("crowdZ", p.z);
    }
  }
}
