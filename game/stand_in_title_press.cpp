/*
 * Checks each frame for a press of pointer button 0 and calls GameManager::Play, but only in the
 * title state.
 */
#include "game/stand_in_title_press.h"

#include "game/game_manager.h"
#include "platform/input/input.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/engine.h"

void StandInTitlePress::Update() {
  GameManager* game = GameManager::instance();
  if (game && game->state == GameState::Title && platform::engine().input().GetMouseButtonDown(0))
    game->Play();
}

THRONG_REFLECT(StandInTitlePress, "StandInTitlePress", platform::Behaviour) {}
