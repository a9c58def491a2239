// Rewarded buttons and the accept-or-refuse offer: every enabling counts as an offer, the look
// follows availability only while enabled, the spinner's fixed positions and direction, the
// click's events and outcome (never delivered to a destroyed button), the countdown stopped by a
// disable, and the refuse side usable only after its delay in real time.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ads_fixture.h"
#include "monetisation/advertisement/rewarded_buttons/button_yes_no_rewarded.h"
#include "monetisation/advertisement/rewarded_buttons/rewarded_button_switch_sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace ads_test {
namespace {

using VantoraTools::OrlumManager::Advertisements::RewardedButtons::ButtonYesNoRewarded;
using VantoraTools::OrlumManager::Advertisements::RewardedButtons::RewardedButtonSwitchSprite;
using Strings = std::vector<std::string>;

// Gives each test a started advert manager and a builder for authored buttons. The tests then
// steer availability through the backend's flag and read the result from the button's own images
// and events.
class RewardedButtonTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    // The manager is started before a button exists, because a button's first enabling already
    // sends an offer and reads availability.
    ads = &Ready();
  }

  // A switch-sprite button with its icon and countdown image as children; `edit` sets authored
  // values before it is enabled.
  RewardedButtonSwitchSprite& MakeButton(
      const std::function<void(RewardedButtonSwitchSprite&)>& edit = {}) {
    platform::SceneObject* object = engine->CreateObject("Rewarded");
    // Kept inactive while the parts are wired and `edit` runs, so the first enabling, at the end,
    // already sees the placement, the sprites and the authored switches. Setting them on an active
    // object would come after that enabling.
    object->SetActive(false);
    auto* button = object->AddComponent<platform::Button>();
    platform::SceneObject* icon = engine->CreateObject("Icon");
    icon->transform().SetParent(&object->transform());
    platform::SceneObject* countdown = engine->CreateObject("Countdown");
    countdown->transform().SetParent(&object->transform());
    auto* rewarded = object->AddComponent<RewardedButtonSwitchSprite>();
    rewarded->button = button;
    rewarded->image = icon->AddComponent<platform::Image>();
    rewarded->imageProgression = countdown->AddComponent<platform::Image>();
    rewarded->spriteVideoAvailable = "Video";
    rewarded->spriteVideoNotAvailable = "Loading";
    rewarded->rewardedPlacement = "Bonus";
    if (edit) edit(*rewarded);
    object->SetActive(true);
    return *rewarded;
  }
  void SetAvailable(bool available) {
    backend->rewardedAvailable = available;
    // The flag alone changes nothing on screen: the frame gives the manager its chance to notice
    // the new state and pass it on to enabled buttons.
    Frames(1);
  }
  // The icon's angle about the view axis, in [0, 360).
  static float Angle(RewardedButtonSwitchSprite& b) {
    // A clockwise turn may read as a negative angle, so -45 becomes 315. Float error may leave a
    // full turn just short of 360, so anything above 359.5 counts as 0. Rounding to a tenth then
    // lets the tests compare exact values and collect them in a set without near duplicates.
    float z = b.image->transform().localEulerAngles().z;
    z = std::fmod(z, 360.0f);
    if (z < 0) z += 360.0f;
    if (z > 359.5f) z = 0;
    return std::round(z * 10.0f) / 10.0f;
  }

  Advertisement* ads = nullptr;
};

TEST_F(RewardedButtonTest, EveryEnablingCountsAsOneOffer) {
  RewardedButtonSwitchSprite& button = MakeButton();
  button.gameObject().SetActive(false);
  button.gameObject().SetActive(true);
  button.gameObject().SetActive(false);
  button.gameObject().SetActive(true);
  int offers = 0;
  for (const std::string& name : Sent())
    offers += name == "AdsEstimation:Rewarded:Placement:Bonus:Propose";
  // One offer from the enabling inside MakeButton and two from the enablings above; disabling adds
  // none.
  EXPECT_EQ(offers, 3);
}

TEST_F(RewardedButtonTest, TheLookFollowsAvailabilityOnlyWhileEnabled) {
  RewardedButtonSwitchSprite& button = MakeButton();
  EXPECT_EQ(button.image->sprite, "Video");
  EXPECT_TRUE(button.button->interactable);

  SetAvailable(false);
  EXPECT_EQ(button.image->sprite, "Loading");
  EXPECT_FALSE(button.button->interactable);

  button.gameObject().SetActive(false);
  SetAvailable(true);
  EXPECT_EQ(button.image->sprite, "Loading");  // ignored while disabled
  button.gameObject().SetActive(true);
  EXPECT_EQ(button.image->sprite, "Video");  // read again when enabled
  EXPECT_TRUE(button.button->interactable);
}

TEST_F(RewardedButtonTest, TheSpinnerJumpsBetweenFixedPositionsInItsDirection) {
  const struct {
    RewardedButtonSwitchSprite::RotationDirections direction;
    float at03;  // the angle 0.3 s after the spin started
  } cases[] = {{RewardedButtonSwitchSprite::RotationDirections::Right, 225},
               {RewardedButtonSwitchSprite::RotationDirections::Left, 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    SetAvailable(true);
    RewardedButtonSwitchSprite& button = MakeButton([&](RewardedButtonSwitchSprite& b) {
      b.rotateVideoNotAvailable = true;
      b.rotationDirection = c.direction;
    });
    // The button was built while a video was available, so the spin starts here and frame 1 of the
    // loop is one frame into it.
    SetAvailable(false);  // the spin starts in this frame
    std::set<float> positions;
    float at03 = -1;
    // 120 frames are two seconds, enough for the icon to visit each position. The set has eight
    // entries, 45 degrees apart, and an angle between two of them would add a ninth and fail.
    for (int frame = 1; frame <= 120; ++frame) {
      Frames(1);
      positions.insert(Angle(button));
      // Frame 18 is 0.3 s at 60 frames a second. The two expected angles are not mirror images:
      // Left has gone two steps up to 90, while 225 is -135, three steps down.
      if (frame == 18) at03 = Angle(button);
    }
    EXPECT_EQ(positions, (std::set<float>{0, 45, 90, 135, 180, 225, 270, 315}));
    EXPECT_EQ(at03, c.at03);

    SetAvailable(true);  // stops, back to no rotation
    EXPECT_EQ(Angle(button), 0.0f);
    Frames(10);
    EXPECT_EQ(Angle(button), 0.0f);
    // Removed at once, so the next case's availability changes reach only its own button.
    engine->DestroyImmediate(&button.gameObject());
  }
}

TEST_F(RewardedButtonTest, AClickShowsTheVideoAndReportsItsOutcome) {
  RewardedButtonSwitchSprite& button = MakeButton();
  Strings events;
  button.OnClickBeforeRewarded.AddListener([&] { events.push_back("before"); });
  button.OnClickAfterRewarded.AddListener(
      [&](bool v) { events.push_back(v ? "after true" : "after false"); });

  // The "before" event fires inside the click, and the "after" event waits until the backend ends
  // the video.
  button.OnClick();
  EXPECT_EQ(events, Strings{"before"});
  EXPECT_EQ(backend->rewardedShown, 1);
  backend->FinishRewarded(true);
  EXPECT_EQ(events, (Strings{"before", "after true"}));

  // Not available: only the first event, no video.
  SetAvailable(false);
  events.clear();
  button.OnClick();
  EXPECT_EQ(events, Strings{"before"});
  EXPECT_EQ(backend->rewardedShown, 1);
}

TEST_F(RewardedButtonTest, AButtonDestroyedDuringItsVideoHearsNothing) {
  RewardedButtonSwitchSprite& button = MakeButton();
  int outcomes = 0;
  button.OnClickAfterRewarded.AddListener([&](bool) { ++outcomes; });
  button.OnClick();
  // Destroy takes effect with the next frame, so the frame has to run before the video ends. The
  // backend still holds the request at that point, and its completion must not reach the button's
  // listeners.
  engine->Destroy(&button.gameObject());
  Frames(1);
  backend->FinishRewarded(true);
  EXPECT_EQ(outcomes, 0);
}

TEST_F(RewardedButtonTest, DisablingStopsTheCountdownAndHidesItUntilRestarted) {
  RewardedButtonSwitchSprite& button = MakeButton();
  platform::Image& countdown = *button.imageProgression;
  EXPECT_FALSE(countdown.gameObject().activeSelf());
  button.StartProgression(2);
  EXPECT_TRUE(countdown.gameObject().activeSelf());
  GameSeconds(1);
  // Half of the 2 s has run. One frame is worth about 0.008 of the fill, so the tolerance allows
  // for roughly two frames of drift.
  EXPECT_NEAR(countdown.fillAmount(), 0.5f, 0.02f);

  button.gameObject().SetActive(false);
  EXPECT_FALSE(button.showProgression);
  GameSeconds(0.5f);
  button.gameObject().SetActive(true);
  EXPECT_FALSE(countdown.gameObject().activeSelf());
  // The fill is compared with itself later, not with a fixed number. A countdown of 2 s that was
  // still running would lose 0.25 in the half second that follows.
  const float left = countdown.fillAmount();
  GameSeconds(0.5f);
  EXPECT_EQ(countdown.fillAmount(), left);  // the countdown was stopped

  // Disabled first because autoProgression is acted on when the button is enabled; the manual
  // countdown above does not come back by itself.
  button.gameObject().SetActive(false);
  button.autoProgression = true;
  button.autoProgressionDuration = 1;
  button.gameObject().SetActive(true);  // restarted by autoProgression
  EXPECT_TRUE(countdown.gameObject().activeSelf());
  EXPECT_EQ(countdown.fillAmount(), 1.0f);
  // Runs 0.1 s past the duration, which also shows that the fill stops at 0 and does not go
  // negative.
  GameSeconds(1.1f);
  EXPECT_EQ(countdown.fillAmount(), 0.0f);
}

TEST_F(RewardedButtonTest, TheRefuseSideWaitsForItsDelayInRealTime) {
  platform::SceneObject* object = engine->CreateObject("Offer");
  object->SetActive(false);
  platform::SceneObject* no = engine->CreateObject("No");
  no->transform().SetParent(&object->transform());
  auto* group = no->AddComponent<platform::CanvasGroup>();
  auto* offer = object->AddComponent<ButtonYesNoRewarded>();
  offer->noButtonCanvasGroup = group;
  offer->noButtonDelay = 1;
  Strings events;
  offer->OnNo.AddListener([&] { events.push_back("no"); });
  offer->OnYesAfterRewarded.AddListener([&](bool v) { events.push_back(v ? "yes" : "yes?"); });

  // Set before the offer is enabled, so no part of the delay can be counted in game time.
  engine->clock().timeScale = 0;  // the game is paused: the delay still elapses
  object->SetActive(true);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_EQ(group->alpha, 0.0f);
  Frames(57);  // 0.95 s of real time
  EXPECT_FALSE(group->interactable);
  // 61 frames in all, about 1.02 s, just past the delay of 1 s. Presses are accepted from here
  // even though the group is still fully transparent.
  Frames(4);
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_EQ(group->alpha, 0.0f);  // the fade follows the game's time scale

  // With game time running again the fade can advance, and 0.3 s is enough for it to finish.
  engine->clock().timeScale = 1;
  GameSeconds(0.3f);
  EXPECT_EQ(group->alpha, 1.0f);

  offer->OnClickNo();
  offer->OnClickYesAfterRewarded(true);
  EXPECT_EQ(events, (Strings{"no", "yes"}));

  // Enabled again: hidden again for the delay.
  object->SetActive(false);
  // The first offer left the group opaque and usable, so enabling has to reset both the alpha and
  // the input switch, not rely on their starting values.
  object->SetActive(true);
  EXPECT_FALSE(group->interactable);
  EXPECT_EQ(group->alpha, 0.0f);
}

}  // namespace
}  // namespace ads_test
