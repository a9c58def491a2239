// The advert pacing: the interstitial gap on the wall clock, forced and automatic interstitials
// on the game clock's idle time, the banner's retry loop and its reports to the safe area,
// rewarded videos and their outcome, the caller's callback heard exactly once (skipped,
// completed, abandoned through the overlay, or never once the manager is gone), the build type's
// debug switches, and authored values refused at load.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "ads_fixture.h"
#include "platform/content/template.h"
#include "platform/content/asset_database.h"
#include "toolkit/core/build_settings/build_setting.h"
#include "toolkit/menus/utils/safe_area.h"

namespace ads_test {
namespace {

using Strings = std::vector<std::string>;
using VantoraTools::Menus::Utils::SafeArea;

// ---- The interstitial gap ----

TEST_F(AdsTest, TheGapNeedsStrictlyMoreThanShowAdsEverySecondsOfWallClock) {
  Advertisement& ads = Ready();
  ASSERT_TRUE(ads.IsInterstitialAvailable());
  Forget();
  int heard = 0, shows = 0;
  auto connection = ads.OnInterstitialShow.Connect([&] { ++shows; });

  // Game time passing does not open the gap: only the wall clock counts.
  GameSeconds(40);
  ads.ShowInterstitial("LevelComplete", [&] { ++heard; });
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(shows, 0);

  JumpWall(30);  // exactly showAdsEvery after Initialize: still closed
  ads.ShowInterstitial("LevelComplete", [&] { ++heard; });
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(shows, 0);
  EXPECT_EQ(backend->interstitialsShown, 0);
  EXPECT_EQ(Lines(), Strings{});  // a skipped request logs and sends nothing
  EXPECT_EQ(Sent(), Strings{});

  JumpWall(1);  // one second past it
  ads.ShowInterstitial("LevelComplete", [&] { ++heard; });
  EXPECT_EQ(heard, 2);  // held until the advert ends
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(backend->interstitialsShown, 1);
  EXPECT_TRUE(OverlayShown(ads));
  EXPECT_EQ(Lines(), Strings{"[Interstitial] Show -> PLACEMENT LevelComplete"});
  EXPECT_EQ(Sent(), (Strings{"AdsEstimation:Interstitial:Show",
                             "AdsEstimation:Interstitial:Placement:LevelComplete:Show"}));

  JumpWall(5);
  backend->FinishInterstitial();
  EXPECT_EQ(heard, 3);
  EXPECT_FALSE(OverlayShown(ads));
  EXPECT_EQ(ads.lastAdsAt, Advertisement::AdsTime());
  EXPECT_EQ(Lines(), Strings{"[Interstitial] Completed -> PLACEMENT LevelComplete"});
  EXPECT_EQ(Sent(), (Strings{"AdsEstimation:Interstitial:Completed",
                             "AdsEstimation:Interstitial:Placement:LevelComplete:Completed"}));

  // The gap counts from the end of the last advert: 10 s later the next one is skipped.
  JumpWall(10);
  ads.ShowInterstitial([&] { ++heard; });
  EXPECT_EQ(heard, 4);
  EXPECT_EQ(shows, 1);
}

TEST_F(AdsTest, AForcedInterstitialIgnoresTheGapButNotAvailabilityOrNoAdsMode) {
  Advertisement& ads = Ready();
  int heard = 0;
  ads.ShowInterstitial(true, "Forced", [&] { ++heard; });
  EXPECT_EQ(backend->interstitialsShown, 1);
  backend->FinishInterstitial();
  EXPECT_EQ(heard, 1);

  // Not available: skipped at once, forced or not.
  backend->interstitialAvailable = false;
  Frames(1);
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  ads.ShowInterstitial(true, "Forced", [&] { ++heard; });
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(backend->interstitialsShown, 1);

  backend->interstitialAvailable = true;
  Frames(1);
  ads.debugNoAds = true;
  ads.ShowInterstitial(true, "Forced", [&] { ++heard; });
  EXPECT_EQ(heard, 3);
  EXPECT_EQ(backend->interstitialsShown, 1);
}

// The service's own interval (30 s) may end a forced advert at once, inside the request: the
// overlay is not left on screen and the hide event comes after the show event.
TEST_F(AdsTest, AnAdvertTheServiceEndsAtOnceLeavesNoOverlayBehind) {
  Advertisement& ads = Ready();
  ads.ShowInterstitial(true, "First", {});
  backend->FinishInterstitial();
  JumpWall(5);
  Strings order;
  auto show = ads.OnInterstitialShow.Connect([&] { order.push_back("show"); });
  auto hide = ads.OnInterstitialHide.Connect([&] { order.push_back("hide"); });
  int heard = 0;
  Forget();
  ads.ShowInterstitial(true, "Second", [&] { ++heard; });
  EXPECT_EQ(backend->interstitialsShown, 1);  // refused by the service's interval
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(order, (Strings{"show", "hide"}));
  EXPECT_FALSE(OverlayShown(ads));
  EXPECT_EQ(Lines(), (Strings{"[Interstitial] Show -> PLACEMENT Second",
                              "[Interstitial] Completed -> PLACEMENT Second"}));
}

// ---- Automatic interstitials ----

TEST_F(AdsTest, AutomaticInterstitialsFollowIdleGameTimeAndNeverOverlap) {
  Advertisement& ads = Ready();
  JumpWall(31);  // the gap is open from here on
  ads.SetAutoAds(true, "Idle");
  EXPECT_TRUE(platform::engine().neverSleep);
  GameSeconds(20);
  Touch(0.05f);  // a touch restarts the 30 s of idle time
  GameSeconds(25);
  EXPECT_EQ(backend->interstitialsShown, 0);
  GameSeconds(6);
  EXPECT_EQ(backend->interstitialsShown, 1);
  EXPECT_TRUE(ads.autoAdsDisplayed);
  EXPECT_TRUE(log.Contains(platform::LogType::Log, "[Interstitial] Show -> PLACEMENT Idle"));

  // Not while one runs, however long it runs; the player abandoning the wait does not change it.
  JumpWall(120);
  GameSeconds(40);
  Overlay(ads)->ButtonClose();
  GameSeconds(40);
  EXPECT_EQ(backend->interstitialsShown, 1);

  backend->FinishInterstitial();
  EXPECT_FALSE(ads.autoAdsDisplayed);
  JumpWall(31);
  GameSeconds(29);
  EXPECT_EQ(backend->interstitialsShown, 1);  // idle time restarts at the advert's end
  GameSeconds(2);
  EXPECT_EQ(backend->interstitialsShown, 2);

  backend->FinishInterstitial();
  ads.SetAutoAds(false, "Idle");
  EXPECT_FALSE(platform::engine().neverSleep);
  JumpWall(100);
  GameSeconds(40);
  EXPECT_EQ(backend->interstitialsShown, 2);
}

TEST_F(AdsTest, AutomaticInterstitialsWaitForTheWallClockGapToo) {
  Advertisement& ads = Ready();
  ads.SetAutoAds(true, "Idle");
  GameSeconds(45);  // idle long enough, but the wall clock has not moved
  EXPECT_EQ(backend->interstitialsShown, 0);
  JumpWall(31);
  Frames(1);
  EXPECT_EQ(backend->interstitialsShown, 1);
}

// ---- The banner ----

TEST_F(AdsTest, TheBannerLoopRequestsAgainAfterHideBannerAndReportsItsHeight) {
  Advertisement& ads = Ready([](Advertisement& a) {
    a.showBannerAtStart = true;
    a.showBannerAtStartDelay = 5;
    a.showBannerRetryEvery = 15;
  });
  Forget();
  GameSeconds(4.9f);
  EXPECT_EQ(Lines(), Strings{});
  GameSeconds(0.2f);
  EXPECT_TRUE(ads.bIsBannerDisplayed);
  EXPECT_EQ(Lines(), (Strings{"[Banner] Show", "[Banner] Shown"}));
  EXPECT_EQ(Sent(), Strings{"AdsEstimation:Banner:Show"});
  EXPECT_TRUE(ads.IsBannerDisplayed());
  EXPECT_EQ(SafeArea::adsHeight(), 168.0f);
  EXPECT_EQ(backend->bannersShown, 1);

  // A retry while the banner is shown does nothing.
  GameSeconds(15);
  EXPECT_EQ(Lines(), Strings{});

  ads.HideBanner();
  Frames(1);
  EXPECT_EQ(Lines(), (Strings{"[Banner] Hide", "[Banner] Hidden"}));
  EXPECT_EQ(Sent(), Strings{"AdsEstimation:Banner:Hide"});
  EXPECT_EQ(SafeArea::adsHeight(), 0.0f);
  EXPECT_EQ(backend->bannersHidden, 1);

  GameSeconds(15);  // the next retry asks for it again
  EXPECT_EQ(Lines(), (Strings{"[Banner] Show", "[Banner] Shown"}));
  EXPECT_EQ(SafeArea::adsHeight(), 168.0f);
}

// Each attempt made while the banner is hidden is seen as a "[Banner] Show"; a listener hides the
// banner as soon as it is reported, so every attempt of the loop shows.
TEST_F(AdsTest, TheRetryBudgetCountsRetriesAfterTheFirstAttempt) {
  const struct {
    float max;
    int attempts;  // the first attempt and the retries
  } cases[] = {{0, 2}, {2, 4}, {2.5f, 4}, {-1, 2}, {std::numeric_limits<float>::infinity(), 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.max);
    Advertisement& ads = Ready([&](Advertisement& a) {
      a.showBannerAtStart = true;
      a.showBannerAtStartDelay = 1;
      a.showBannerRetryEvery = 2;
      a.showBannerRetryMax = c.max;
    });
    auto hide = ads.OnBannerDisplayed.Connect([&ads] { ads.HideBanner(); });
    Forget();
    GameSeconds(1 + 2 * 19 + 0.5f);
    int attempts = 0;
    for (const std::string& line : Lines()) attempts += line == "[Banner] Show";
    EXPECT_EQ(attempts, c.attempts);
    engine->DestroyImmediate(&ads.gameObject());
  }
}

TEST_F(AdsTest, AForcedBannerRequestSendsNoShowEvent) {
  Advertisement& ads = Ready();
  Forget();
  ads.ShowBanner(true);
  EXPECT_EQ(Lines(), Strings{"[Banner] Show"});
  EXPECT_EQ(Sent(), Strings{});
  Frames(1);
  ads.ShowBanner(false);  // reported as shown: nothing
  ads.ShowBanner(true);   // forced: asked again, still no event
  EXPECT_EQ(Lines(), (Strings{"[Banner] Shown", "[Banner] Show"}));
  EXPECT_EQ(Sent(), Strings{});
}

// ---- Rewarded videos ----

TEST_F(AdsTest, RewardedVideosReportTheirOutcomeAndRestartTheGap) {
  Advertisement& ads = Ready();
  JumpWall(100);
  const struct {
    bool earned;
    const char* line;
    const char* event;
  } cases[] = {
      {true, "[Rewarded] Completed -> PLACEMENT Bonus", "Completed"},
      {false, "[Rewarded] Cancelled -> PLACEMENT Bonus", "Cancelled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    Forget();
    std::vector<bool> outcomes;
    ads.ShowRewardedVideo("Bonus", [&](bool v) { outcomes.push_back(v); });
    EXPECT_TRUE(OverlayShown(ads));
    EXPECT_EQ(Lines(), Strings{"[Rewarded] Show -> PLACEMENT Bonus"});
    EXPECT_EQ(Sent(), (Strings{"AdsEstimation:Rewarded:Show",
                               "AdsEstimation:Rewarded:Placement:Bonus:Show"}));
    backend->FinishRewarded(c.earned);
    EXPECT_EQ(outcomes, std::vector<bool>{c.earned});
    EXPECT_FALSE(OverlayShown(ads));
    EXPECT_EQ(Lines(), Strings{c.line});
    EXPECT_EQ(Sent(), (Strings{std::string("AdsEstimation:Rewarded:") + c.event,
                               std::string("AdsEstimation:Rewarded:Placement:Bonus:") + c.event}));

    // The rewarded video restarted the interstitial gap.
    int heard = 0;
    JumpWall(29);
    ads.ShowInterstitial([&] { ++heard; });
    EXPECT_EQ(backend->interstitialsShown, 0);
    EXPECT_EQ(heard, 1);
    JumpWall(40);
  }
}

TEST_F(AdsTest, RewardedRequestsThatCannotBeServedAnswerAtOnce) {
  Advertisement& ads = Ready();
  std::vector<bool> outcomes;
  backend->rewardedAvailable = false;
  Frames(1);
  ads.ShowRewardedVideo([&](bool v) { outcomes.push_back(v); });
  ads.debugNoAds = true;
  ads.ShowRewardedVideo([&](bool v) { outcomes.push_back(v); });
  EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
  EXPECT_EQ(backend->rewardedShown, 0);
}

TEST_F(AdsTest, ProposalsAreCountedPerPlacement) {
  Advertisement& ads = Ready();
  Forget();
  ads.ProposeRewardedVideo("Shop");
  EXPECT_EQ(Lines(), Strings{"[Rewarded] Propose -> PLACEMENT Shop"});
  EXPECT_EQ(Sent(), (Strings{"AdsEstimation:Rewarded:Propose",
                             "AdsEstimation:Rewarded:Placement:Shop:Propose"}));
  ads.sendEvent = false;
  ads.ProposeRewardedVideo("Shop");
  EXPECT_EQ(Sent(), Strings{});
}

// ---- The caller hears exactly once ----

TEST_F(AdsTest, AbandoningThroughTheOverlayAnswersOnceAndTheAdvertStillCompletes) {
  Advertisement& ads = Ready();
  JumpWall(31);
  // Interstitial.
  int heard = 0, hides = 0;
  auto hide = ads.OnInterstitialHide.Connect([&] { ++hides; });
  ads.ShowInterstitial("Abandon", [&] { ++heard; });
  Overlay(ads)->ButtonClose();
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(OverlayShown(ads));
  Overlay(ads)->ButtonClose();  // a second press finds nothing to run
  Forget();
  backend->FinishInterstitial();
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(hides, 1);
  EXPECT_EQ(Lines(), Strings{"[Interstitial] Completed -> PLACEMENT Abandon"});
  EXPECT_EQ(Sent().size(), 2u);

  // Rewarded video: the abandon reports false, the later completion calls nobody.
  std::vector<bool> outcomes;
  int rewardedHides = 0;
  auto rewardedHide = ads.OnRewardedHide.Connect([&] { ++rewardedHides; });
  ads.ShowRewardedVideo("Abandon", [&](bool v) { outcomes.push_back(v); });
  Overlay(ads)->ButtonClose();
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  Forget();
  backend->FinishRewarded(true);
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_EQ(rewardedHides, 1);
  EXPECT_EQ(Sent(), (Strings{"AdsEstimation:Rewarded:Completed",
                             "AdsEstimation:Rewarded:Placement:Abandon:Completed"}));
}

TEST_F(AdsTest, NoCallbackRunsOnceTheManagerIsGone) {
  Advertisement& ads = Ready();
  JumpWall(31);
  int heard = 0;
  std::vector<bool> outcomes;
  ads.ShowInterstitial("Gone", [&] { ++heard; });
  ads.ShowRewardedVideo("Gone", [&](bool v) { outcomes.push_back(v); });
  engine->Destroy(&ads.gameObject());
  Frames(1);
  backend->FinishInterstitial();
  backend->FinishRewarded(true);
  EXPECT_EQ(heard, 0);
  EXPECT_TRUE(outcomes.empty());
}

// ---- Creation, start and player activity ----

TEST_F(AdsTest, TheBuildTypeSetsTheDebugSwitches) {
  using VantoraTools::Core::BuildHelpers::BuildSetting;
  using VantoraTools::Core::BuildHelpers::BuildTypes;
  BuildSetting* settings = BuildSetting::Instance();
  ASSERT_NE(settings, nullptr);
  const BuildTypes authored = settings->buildType;
  const struct {
    BuildTypes type;
    bool log, noAds;
  } cases[] = {{BuildTypes::Development, true, false},
               {BuildTypes::UA, false, true},
               {BuildTypes::SoftLaunch, false, false},
               {BuildTypes::Launch, false, false}};
  for (const auto& c : cases) {
    settings->buildType = c.type;
    Advertisement& ads = Make([](Advertisement& a) {
      a.debugEnableLog = true;
      a.debugNoAds = true;
    });
    EXPECT_EQ(ads.debugEnableLog, c.log) << static_cast<int>(c.type);
    EXPECT_EQ(ads.debugNoAds, c.noAds) << static_cast<int>(c.type);
    engine->DestroyImmediate(&ads.gameObject());
  }
  settings->buildType = authored;
}

// A UA build: no adverts, the reward is granted at once, interstitial callers still hear.
TEST_F(AdsTest, AnAcquisitionBuildShowsNothingButGrantsRewards) {
  Advertisement& ads = Ready([](Advertisement&) {});
  ads.debugNoAds = true;
  JumpWall(31);
  int heard = 0;
  std::vector<bool> outcomes;
  Forget();
  ads.ShowBanner(false);
  ads.ShowInterstitial(true, "x", [&] { ++heard; });
  ads.ShowRewardedVideo("x", [&](bool v) { outcomes.push_back(v); });
  Frames(1);
  ads.HideBanner();
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_EQ(Lines(), Strings{});
  EXPECT_EQ(backend->bannersShown + backend->interstitialsShown + backend->rewardedShown, 0);
}

TEST_F(AdsTest, CreationCopiesTheAuthoredPacingIntoTheClassWideValues) {
  Make([](Advertisement& a) {
    a._showAdsEvery = 12;
    a._autoAdsEvery = 7;
    a._autoAdsEnable = false;
    a._autoAdsForceNoSleep = false;
  });
  EXPECT_EQ(Advertisement::showAdsEvery, 12);
  EXPECT_EQ(Advertisement::autoAdsEvery, 7);
  EXPECT_FALSE(Advertisement::autoAdsEnable);
  EXPECT_FALSE(Advertisement::autoAdsForceNoSleep);
}

TEST_F(AdsTest, BeforeInitializeTheGapIsOpenAndInitializeClosesIt) {
  Advertisement& ads = Make();
  Frames(1);
  ads.ShowInterstitial("Early", {});
  EXPECT_EQ(backend->interstitialsShown, 1);
  backend->FinishInterstitial();
  ads.lastAdsAt = 0;
  ads.Initialize();
  EXPECT_EQ(ads.lastAdsAt, Advertisement::AdsTime());
  EXPECT_NE(Overlay(ads), nullptr);
}

TEST_F(AdsTest, AuthoredNegativeGapsAndIntervalsAreRefusedNamingFileAndField) {
  const char* fields[] = {"_showAdsEvery", "_autoAdsEvery", "showBannerRetryEvery",
                          "showBannerAtStartDelay"};
  for (const char* field : fields) {
    SCOPED_TRACE(field);
    log.Clear();
    platform::Json tree = {
        {"name", "Ads"},
        {"components",
         platform::Json::array({{{"type", "VantoraTools.OrlumManager.Advertisement"},
                                 {"fields", {{field, -1}}}}})}};
    auto asTemplate =
        platform::Template::FromJson(tree, "templates/Ads.json", platform::Assets());
    EXPECT_EQ(platform::Instantiate(*asTemplate), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "templates/Ads.json"));
    EXPECT_TRUE(log.Contains(platform::LogType::Error, field));
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "seconds must not be negative (read -1)"));
  }
}

}  // namespace
}  // namespace ads_test
