// Coins: awarded at a win, kept in the stored settings, counted up and shown.
#include "game/flow/coin_wallet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/crowd/player_controller.h"
#include "game/flow/game_manager.h"
#include "platform/base/clock.h"
#include "platform/engine/engine.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/services/stored_settings.h"
#include "platform/ui/text.h"

int CoinWallet::RewardFor(int pHeadCount) const {
  const int64_t reward = static_cast<int64_t>(std::max(0, baseReward)) +
                         static_cast<int64_t>(std::max(0, coinsPerMember)) * std::max(0, pHeadCount);
  return static_cast<int>(std::min<int64_t>(reward, std::numeric_limits<int32_t>::max()));
}

int32_t CoinWallet::coins() const {
  return std::max(0, platform::engine().settings().GetInt(COINS, 0));
}

void CoinWallet::Start() {
  GameManager* game = GameManager::instance();
  if (game) {
    _gameEvents.push_back(game->onLevelComplete.Connect(this, &CoinWallet::Award));
    _gameEvents.push_back(game->onTitle.Connect(this, &CoinWallet::ShowTotal));
  }
  ShowTotal();
}

void CoinWallet::Award() {
  const PlayerController* crowd = PlayerController::instance();
  _reward = RewardFor(crowd ? crowd->followerCount() + 1 : 1);
  // The game manager keeps the level's progress in the same write; a stored total that is
  // damaged (negative) starts again from nothing rather than eat the reward.
  const int64_t total = static_cast<int64_t>(coins()) + _reward;
  platform::engine().settings().SetInt(
      COINS, static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max())));
  _counted = 0;
  if (platform::Text* label = rewardText.get()) label->text = "+0";
}

void CoinWallet::ShowTotal() {
  if (platform::Text* label = totalText.get()) label->text = std::to_string(coins());
}

void CoinWallet::Update() {
  platform::Text* label = rewardText.get();
  if (_counted < 0 || !label) return;
  // Counts while the label is on the screen (the level-complete screen shows after a pause).
  if (!label->gameObject().activeInHierarchy()) return;
  _counted += platform::engine().clock().unscaledDeltaTime();
  const float share = countUpSeconds > 0 ? std::min(1.0f, _counted / countUpSeconds) : 1.0f;
  const int shown = static_cast<int>(std::lround(share * static_cast<float>(_reward)));
  label->text = "+" + std::to_string(shown);
  if (share >= 1.0f) _counted = -1;
}

THRONG_REFLECT(CoinWallet, "CoinWallet", platform::Behaviour) {
  type.Field("rewardText", &CoinWallet::rewardText)
      .Field("totalText", &CoinWallet::totalText)
      .Field("baseReward", &CoinWallet::baseReward)
      .Field("coinsPerMember", &CoinWallet::coinsPerMember)
      .Field("countUpSeconds", &CoinWallet::countUpSeconds);
}
