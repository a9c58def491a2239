/*
 * Ends levels by the clock: each frame it reads the game manager's state and advances the timer
 * that belongs to it, then calls Gameover, LevelComplete or Reset when the time is up. Both timers
 * go back to zero only in the title state, so a new round has to pass through it.
 */
#include "game/stand_in_level_ender.h"

#include "game/game_manager.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/engine.h"
#include "toolkit/core/float_text.h"

void StandInLevelEnder::Update() {
  GameManager* game = GameManager::instance();
  if (!game) return;
  const float delta = platform::engine().clock().deltaTime();
  switch (game->state) {
    case GameState::Title:
      _playing = 0.0f;
      _ended = 0.0f;
      break;
    case GameState::InGame:
      _playing += delta;
      if (_playing >= secondsToEnd) {
        platform::Log::Message(std::string("[StandInLevelEnder] level ") +
                               (loseLevels ? "lost" : "won") + " after " +
                               VantoraTools::Core::ShortestText(secondsToEnd) + " s");
        if (loseLevels)
          game->Gameover();
        else
          game->LevelComplete();
      }
      break;
    // With secondsToContinue at 2.0, a frame taking _ended from 1.99 to 2.01 calls Reset; on the
    // next frame the first test fails.
    case GameState::Gameover:
    case GameState::LevelComplete:
      // Counted once: Reset then fades for a while before the title state returns.
      if (_ended < secondsToContinue && (_ended += delta) >= secondsToContinue) game->Reset();
      break;
  }
}

THRONG_REFLECT(StandInLevelEnder, "StandInLevelEnder", platform::Behaviour) {
  type.Field("secondsToEnd", &StandInLevelEnder::secondsToEnd)
      .Field("secondsToContinue", &StandInLevelEnder::secondsToContinue)
      .Field("loseLevels", &StandInLevelEnder::loseLevels);
}
