// Offers the game's state hash to the headless front-end (throng --state-hash FILE): per frame,
// what decides play, in a fixed order: the game manager's state and level index (not the level
// counter shown, which follows a data folder's earlier runs), the crowd (head count, the root,
// its velocity and hold, the leader and every follower in creation order), and the loaded
// level's gates (taken, closed), block rows (broken, each block's hit points) and idle characters
// (waiting or gone, where they stand). Positions count by their exact bits.
#include "game/crowd/crowd_member.h"
#include "game/crowd/player_controller.h"
#include "game/flow/game_manager.h"
#include "game/track/block.h"
#include "game/track/block_row.h"
#include "game/track/custom_level.h"
#include "game/track/portal.h"
#include "platform/engine/state_hash_hook.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"

namespace {

bool Alive(const platform::SceneObject& pObject) {
  return !pObject.destroyRequested() && pObject.activeInHierarchy();
}

void AddCrowd(const PlayerController& pCrowd, platform::StateHash& pHash) {
  pHash.Add(static_cast<std::int32_t>(pCrowd.followerCount() + 1));
  pHash.Add(pCrowd.transform().position());
  pHash.Add(pCrowd.velocity());
  pHash.Add(pCrowd.blocked());
  const Block* block = pCrowd.currentBlock();
  pHash.Add(static_cast<std::int32_t>(block ? block->hp() : -1));
  const Player_Character* leader = pCrowd.leaderCharacter();
  pHash.Add(leader != nullptr);
  if (leader) pHash.Add(leader->transform().position());
  for (const auto& handle : pCrowd.playerCharacters()) {
    const Player_Character* follower = handle.get();
    pHash.Add(follower != nullptr);
    if (follower) pHash.Add(follower->transform().position());
  }
}

void AddLevel(const CustomLevel& pLevel, platform::StateHash& pHash) {
  const platform::SceneObject& root = pLevel.gameObject();
  for (const Portal* portal : root.GetComponentsInChildren<Portal>(true)) {
    const platform::Collider* trigger = portal->trigger();
    pHash.Add(trigger && trigger->enabled());
    pHash.Add(portal->closed());
  }
  for (const BlockRow* row : root.GetComponentsInChildren<BlockRow>(true)) {
    pHash.Add(row->destroyed());
    for (const auto& handle : row->blocks()) {
      const Block* block = handle.get();
      pHash.Add(static_cast<std::int32_t>(block ? block->hp() : -1));
    }
  }
  for (const Player_Character* character : root.GetComponentsInChildren<Player_Character>(true)) {
    if (!character->isPickup) continue;
    const bool waiting = Alive(character->gameObject());
    pHash.Add(waiting);
    if (waiting) pHash.Add(character->transform().position());
  }
}

const bool kRegistered = platform::RegisterStateHash(
    [](platform::Engine&, platform::StateHash& pHash, platform::StateHashSummary& pSummary) {
      if (const GameManager* game = GameManager::instance()) {
        pSummary.state = GameStateName(game->state);
        pSummary.level = game->levelIndex();
        pHash.Add(pSummary.state);
        pHash.Add(static_cast<std::int32_t>(game->levelIndex()));
        if (const CustomLevel* level = game->loadedLevel()) AddLevel(*level, pHash);
      }
      if (const PlayerController* crowd = PlayerController::instance()) {
        pSummary.headCount = crowd->followerCount() + 1;
        AddCrowd(*crowd, pHash);
      }
    });

}  // namespace
