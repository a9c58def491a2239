/*
 * Ties adverts to the level cycle through the game manager's events and two pieces of state.
 * _pendingBonus is set by an earned reward and spent by the next OnPlay; _continuing is set by
 * Continue and cleared by OnTitle, which the manager's Reset leads to once the screen is black.
 */
#include "game/flow/game_adverts.h"

#include <algorithm>

#include "game/crowd/player_controller.h"
#include "game/flow/game_manager.h"
#include "monetisation/advertisement/advertisement.h"
#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"

using VantoraTools::OrlumManager::Advertisement;

void GameAdverts::Start() {
  if (Advertisement* ads = Advertisement::Instance())
    ads->Initialize();
  else
    platform::Log::Error("GameAdverts: no Advertisement could be made; the game shows no adverts");
  ShowBonus(false);
  GameManager* game = GameManager::instance();
  if (!game) {
    platform::Log::Warning("GameAdverts: no GameManager; the bonus is never granted");
    return;
  }
  // The lambdas capture this, so the connections are held in a member and end with the component.
  _gameEvents.push_back(game->onLevelComplete.Connect([this] { OnLevelComplete(); }));
  _gameEvents.push_back(game->onTitle.Connect([this] { OnTitle(); }));
  _gameEvents.push_back(game->onPlay.Connect([this] { OnPlay(); }));
}

void GameAdverts::Continue() {
  if (_continuing) return;
  _continuing = true;
  // The callback may run after this component is gone, so it checks a handle instead of using
  // this, and looks the manager up only then.
  platform::Handle<GameAdverts> self(this);
  auto next = [self] {
    if (!self) return;
    if (GameManager* game = GameManager::instance()) game->Reset();
  };
  if (Advertisement* ads = Advertisement::Instance())
    ads->ShowInterstitial(interstitialPlacement, next);
  else
    next();
}

void GameAdverts::GrantNextLevelBonus(bool pEarned) {
  if (!pEarned) return;
  // Assigned, not added: two earned rewards before a level still give 5 followers, not 10. A
  // negative authored value counts as 0.
  _pendingBonus = std::max<int32_t>(0, nextLevelBonus);
  if (platform::SceneObject* offer = bonusOffer.get()) offer->SetActive(false);
  if (platform::SceneObject* granted = bonusGranted.get()) granted->SetActive(true);
}

// Every level-complete screen offers the bonus again, unless one is already waiting.
void GameAdverts::OnLevelComplete() {
  ShowBonus(_pendingBonus == 0);
  // Also hides the sign left from the previous level, since OnPlay clears the bonus without
  // touching it.
  if (platform::SceneObject* granted = bonusGranted.get()) granted->SetActive(_pendingBonus > 0);
}

void GameAdverts::OnTitle() {
  _continuing = false;
}

void GameAdverts::OnPlay() {
  if (_pendingBonus <= 0) return;
  if (PlayerController* crowd = PlayerController::instance()) {
    crowd->AddPlayerCharacter(_pendingBonus);
    platform::Log::Message("GameAdverts: the level starts with " + std::to_string(_pendingBonus) +
                           " bonus followers");
  }
  // Cleared once play starts, even without a crowd, so a retry after a loss begins without the
  // bonus.
  _pendingBonus = 0;
}

void GameAdverts::ShowBonus(bool pOffer) {
  if (platform::SceneObject* offer = bonusOffer.get()) offer->SetActive(pOffer);
}

THRONG_REFLECT(GameAdverts, "GameAdverts", platform::Behaviour) {
  type.Field("nextLevelBonus", &GameAdverts::nextLevelBonus);
  type.Field("interstitialPlacement", &GameAdverts::interstitialPlacement);
  type.Field("bonusOffer", &GameAdverts::bonusOffer);
  type.Field("bonusGranted", &GameAdverts::bonusGranted);
  // Run-time state rather than an authored value, hence not serialised.
  type.Field("_pendingBonus", &GameAdverts::_pendingBonus).Private().NotSerialised();
  type.Method("Continue", &GameAdverts::Continue);
  type.Method("GrantNextLevelBonus", &GameAdverts::GrantNextLevelBonus, {"pEarned"});
}
