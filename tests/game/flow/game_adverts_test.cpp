// The game's adverts on the shipped main scene: advert handling starts with the scene, the banner
// area is kept clear of the HUD, the continue control shows an interstitial between levels when
// the gap allows and goes on once it is closed, and the level-complete screen's rewarded button
// grants extra followers to the next level. Without an advert backend nothing is shown and the
// game goes on as before.
#include "game/flow/game_adverts.h"

#include <gtest/gtest.h>

#include <string>

#include "game/crowd/player_controller.h"
#include "game/flow/game_manager.h"
#include "game/flow/ui_manager.h"
#include "game/game_scene.h"
#include "monetisation/advertisement/advertisement.h"
#include "monetisation/service_sdk/debug_ads/debug_interstitial.h"
#include "monetisation/service_sdk/debug_ads/hide_button.h"
#include "platform/base/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "toolkit/menus/utils/safe_area.h"

namespace game_test {
namespace {

using Vantora::Internal::DebugAds::DebugInterstitial;
using Vantora::Internal::DebugAds::HideButton;
using VantoraTools::OrlumManager::Advertisement;

class GameAdvertsTest : public GameTest {
 protected:
  void Open(const std::string& backend) {
    ads = backend;
    Restart();
    ASSERT_NE(engine->scenes().LoadScene("Main"), nullptr);
    Step(2);
    game = GameManager::instance();
    adverts = engine->FindObjectOfType<GameAdverts>();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(adverts, nullptr);
  }
  // Play starts and the level is won at once; the level-complete screen shows 1.5 s later.
  void WinLevel() {
    game->Play();
    Step(2);
    game->LevelComplete();
    Wait(1.7f);
  }
  platform::SceneObject* Find(const std::string& path) {
    platform::SceneObject* canvas = nullptr;
    engine->ForEachObject(true, [&](platform::SceneObject& o) {
      if (!canvas && o.name() == "Canvas") canvas = &o;
    });
    platform::SceneObject* at = canvas;
    size_t start = 0;
    while (at && start < path.size()) {
      const size_t slash = path.find('/', start);
      const std::string name = path.substr(start, slash == std::string::npos ? slash : slash - start);
      platform::SceneObject* next = nullptr;
      for (platform::Transform* child : at->transform().children())
        if (child->gameObject().name() == name) next = &child->gameObject();
      at = next;
      start = slash == std::string::npos ? path.size() : slash + 1;
    }
    return at;
  }
  platform::Button* ButtonAt(const std::string& path) {
    platform::SceneObject* o = Find(path);
    return o ? o->GetComponent<platform::Button>() : nullptr;
  }
  DebugInterstitial* Advert() {
    for (DebugInterstitial* a : engine->FindObjectsOfType<DebugInterstitial>())
      if (!a->gameObject().destroyRequested()) return a;
    return nullptr;
  }
  // Waits for the debug advert's close control to fill, then presses it.
  void CloseAdvert(float fill) {
    DebugInterstitial* advert = Advert();
    ASSERT_NE(advert, nullptr);
    auto* close = advert->gameObject().GetComponentInChildren<HideButton>()->gameObject()
                      .GetComponent<platform::Button>();
    Wait(fill - 0.3f);
    EXPECT_FALSE(close->IsInteractable());
    Wait(0.5f);
    ASSERT_TRUE(close->IsInteractable());
    close->Press();
    Step(2);
    EXPECT_EQ(Advert(), nullptr);
  }
  int Sent(const std::string& name) const {
    int n = 0;
    for (const auto& e : analytics->events()) n += e.name == name;
    return n;
  }

  GameManager* game = nullptr;
  GameAdverts* adverts = nullptr;
};

TEST_F(GameAdvertsTest, TheSceneStartsAdvertsAndKeepsTheBannerAreaClear) {
  Open("debug");
  Advertisement* manager = Advertisement::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->initialized());
  EXPECT_NE(manager->loadingAdsBackground.get(), nullptr);
  EXPECT_FALSE(log.Contains(platform::LogType::Error, ""));

  Wait(1.2f);  // the banner's first attempt after 1 s
  EXPECT_TRUE(manager->IsBannerDisplayed());
  EXPECT_EQ(Sent("AdsEstimation:Banner:Show"), 1);
  auto* hud = Find("InGameScreen")->GetComponent<platform::RectTransform>();
  EXPECT_FLOAT_EQ(hud->offsetMin().y, 168.0f);
  EXPECT_FLOAT_EQ(hud->rect().height, 1920.0f - 168.0f);
}

TEST_F(GameAdvertsTest, AnInterstitialBetweenLevelsWhenTheGapAllows) {
  Open("debug");
  // Within the gap of the start: the next level comes at once.
  WinLevel();
  ButtonAt("LevelCompleteScreen/ContinueButton")->Press();
  EXPECT_EQ(Advert(), nullptr);
  Wait(1.0f);
  EXPECT_EQ(game->state, GameState::Title);

  engine->clock().JumpWall(31);
  WinLevel();
  ButtonAt("LevelCompleteScreen/ContinueButton")->Press();
  ButtonAt("LevelCompleteScreen/ContinueButton")->Press();  // a second press changes nothing
  ASSERT_NE(Advert(), nullptr);
  EXPECT_EQ(Sent("AdsEstimation:Interstitial:Placement:LevelComplete:Show"), 1);
  Wait(1.0f);
  EXPECT_EQ(game->state, GameState::LevelComplete);  // waits for the advert
  CloseAdvert(3.0f - 1.0f);
  Wait(1.0f);
  EXPECT_EQ(game->state, GameState::Title);
  EXPECT_EQ(Sent("AdsEstimation:Interstitial:Placement:LevelComplete:Completed"), 1);
  EXPECT_EQ(Sent("AdsEstimation:Interstitial:Show"), 1);
}

TEST_F(GameAdvertsTest, TheRewardedButtonGivesTheNextLevelExtraFollowers) {
  Open("debug");
  WinLevel();
  platform::Button* bonus = ButtonAt("LevelCompleteScreen/BonusButton");
  ASSERT_NE(bonus, nullptr);
  ASSERT_TRUE(bonus->IsInteractable());
  EXPECT_EQ(Sent("AdsEstimation:Rewarded:Placement:NextLevelBonus:Propose"), 1);
  bonus->Press();
  CloseAdvert(7.0f);
  EXPECT_EQ(adverts->pendingBonus(), 5);
  EXPECT_FALSE(Find("LevelCompleteScreen/BonusButton")->activeSelf());
  EXPECT_TRUE(Find("LevelCompleteScreen/BonusGranted")->activeSelf());
  EXPECT_EQ(Sent("AdsEstimation:Rewarded:Completed"), 1);

  // The rewarded video restarted the gap: no interstitial now.
  engine->clock().JumpWall(10);
  ButtonAt("LevelCompleteScreen/ContinueButton")->Press();
  EXPECT_EQ(Advert(), nullptr);
  Wait(1.0f);
  ASSERT_EQ(game->state, GameState::Title);
  PlayerController* crowd = PlayerController::instance();
  ASSERT_NE(crowd, nullptr);
  const int before = crowd->followerCount();
  game->Play();
  Step(2);
  EXPECT_EQ(crowd->followerCount(), before + 5);
  EXPECT_EQ(adverts->pendingBonus(), 0);

  // The next level-complete screen offers it again.
  game->LevelComplete();
  Wait(1.7f);
  EXPECT_TRUE(Find("LevelCompleteScreen/BonusButton")->activeInHierarchy());
  EXPECT_FALSE(Find("LevelCompleteScreen/BonusGranted")->activeSelf());
}

TEST_F(GameAdvertsTest, WithoutABackendNothingShowsAndTheGameGoesOn) {
  Open("");
  engine->clock().JumpWall(31);
  WinLevel();
  platform::Button* bonus = ButtonAt("LevelCompleteScreen/BonusButton");
  ASSERT_NE(bonus, nullptr);
  EXPECT_FALSE(bonus->IsInteractable());
  bonus->Press();
  EXPECT_EQ(adverts->pendingBonus(), 0);
  ButtonAt("LevelCompleteScreen/ContinueButton")->Press();
  EXPECT_EQ(Advert(), nullptr);
  Wait(1.0f);
  EXPECT_EQ(game->state, GameState::Title);
  EXPECT_EQ(Sent("AdsEstimation:Interstitial:Show"), 0);
  EXPECT_FALSE(log.Contains(platform::LogType::Error, ""));
}

}  // namespace
}  // namespace game_test
