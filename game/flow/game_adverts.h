// GameAdverts: how the game uses the advert pacing. At its first start it starts advert handling
// (Advertisement::Initialize, which also starts the banner); the level-complete screen's continue
// control calls Continue, which shows an interstitial with the placement "LevelComplete" when the
// gap allows and then goes on to the next level; the screen's rewarded button reports its outcome
// to GrantNextLevelBonus, and an earned reward makes the next level start with nextLevelBonus
// more followers. Without an advert backend nothing is shown: Continue goes on at once and the
// rewarded button stays disabled.
//
// One per main scene, beside the game's managers; it reaches them through their instance().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/reflection/reflection_fwd.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_object.h"

class GameAdverts : public platform::Behaviour {
 public:
  // ---- Authored ----
  int32_t nextLevelBonus = 5;               // followers added when the next level starts
  std::string interstitialPlacement = "LevelComplete";
  platform::Handle<platform::SceneObject> bonusOffer;    // the rewarded button's object
  platform::Handle<platform::SceneObject> bonusGranted;  // shown once the reward is earned

  // The continue control of the level-complete screen: the interstitial (when the gap allows),
  // then the game manager's Reset. Further presses before the next level do nothing.
  void Continue();
  // The rewarded button's outcome: true grants the bonus to the next level.
  void GrantNextLevelBonus(bool pEarned);

  // The followers the next level will start with beyond its own (0: none).
  int32_t pendingBonus() const { return _pendingBonus; }

 protected:
  void Start() override;

 private:
  THRONG_REFLECT_FRIEND;
  // The game manager's events.
  void OnLevelComplete();
  void OnTitle();
  void OnPlay();
  void ShowBonus(bool pOffer);

  int32_t _pendingBonus = 0;
  bool _continuing = false;
  std::vector<platform::ScopedConnection> _gameEvents;
};
