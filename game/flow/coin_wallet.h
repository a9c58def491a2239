// The player's coins: a reward at every won level that grows with the head count at the finish,
// kept in the stored settings ("Coins") in the same write as the level's progress, counted up on
// the level-complete screen and shown as a total on the title screen. Lives beside the game
// manager in the main scene; every authored label may be absent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/reflection/reflection_fwd.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class Text;
}

class CoinWallet : public platform::Behaviour {
 public:
  static constexpr const char* COINS = "Coins";

  // ---- Authored ----
  platform::Handle<platform::Text> rewardText;  // on the level-complete screen: "+N", counted up
  platform::Handle<platform::Text> totalText;   // on the title screen: the coins kept
  int baseReward = 10;                          // coins for any win
  int coinsPerMember = 2;                       // and for every member at the finish
  float countUpSeconds = 1.0f;                  // real time the reward takes to count up

  // The reward for a win with pHeadCount members at the finish (never below baseReward).
  int RewardFor(int pHeadCount) const;
  // Coins kept now.
  int32_t coins() const;
  // The reward of the last won level (0 before one).
  int lastReward() const { return _reward; }

 protected:
  void Start() override;
  void Update() override;

 private:
  THRONG_REFLECT_FRIEND;
  void Award();
  void ShowTotal();

  int _reward = 0;
  float _counted = -1;  // seconds of counting shown so far; -1: not counting
  std::vector<platform::ScopedConnection> _gameEvents;
};
