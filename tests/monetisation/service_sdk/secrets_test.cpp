// The services' identifiers never leave the build: with sentinel values in every identifier of the
// SDK settings, three launches, every advert call without a backend and with the debug backend,
// every analytics report and the integration checker opened and closed leave no sentinel in the
// log or in any file of the data folder.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "monetisation/integration_checker/integration_checker.h"
#include "monetisation/service_sdk/advertisement/advertisement_manager.h"
#include "monetisation/service_sdk/advertisement/internal_advertisement_manager.h"
#include "monetisation/service_sdk/analytics/analytics_manager.h"
#include "monetisation/service_sdk/analytics/internal_analytics_manager.h"
#include "monetisation/service_sdk/debug_ads/debug_interstitial.h"
#include "monetisation/service_sdk/debug_ads/hide_button.h"
#include "monetisation/service_sdk/vantora_internal.h"
#include "monetisation/service_sdk/vantora_sdk.h"
#include "monetisation/service_sdk/sdk_fixture.h"
#include "platform/ui/button.h"

namespace {

using Vantora::Internal::VantoraInternal;
using Vantora::OrlumSDK::VantoraSDK;

// Each identifier starts with this text and the search is for a substring, so a leaked value is
// found whatever surrounds it.
constexpr const char* kSentinel = "SENTINEL7f3a";

class SecretsTest : public sdk_test::SdkTest {
 protected:
  // The shipped assets, but settings whose every identifier holds the sentinel.
  SecretsTest() : assets(test_support::ScratchFolder("sdk_secrets_assets")) {
    const auto shipped = std::filesystem::path(THRONG_SOURCE_DIR) / "assets";
    // Links everything at the top level except `resources`. That one has to be a real folder,
    // because a link would send the settings file written below into the shipped assets.
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
      if (entry.path().filename() != "resources")
        std::filesystem::create_directory_symlink(entry.path(), assets / entry.path().filename());
    std::filesystem::create_directories(assets / "resources");
    // The shipped settings file gets no link: opening such a link for writing would follow it and
    // overwrite the original.
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "resources"))
      if (entry.path().filename() != "VantoraSettings.json")
        std::filesystem::create_symlink(entry.path(), assets / "resources" / entry.path().filename());
    platform::Json config = platform::Json::object();
    // The field's name is appended, as in "SENTINEL7f3a-AdjustToken", so a log line that fails the
    // test shows which identifier got out.
    for (const char* field :
         {"FacebookAppId", "GameAnalyticsSecretKey", "GameAnalyticsGameKey", "MediationAppId",
          "MediationName", "AdMobAppId", "AdjustToken", "RewardedVideoId", "InterstitialId",
          "BannerId", "AppsflyerApiKey", "AppsFlyerAppid", "CrossPromotionBundle"})
      config[field] = std::string(kSentinel) + "-" + field;
    // Both platform blocks take the same `config`, so the sentinels are present whichever block is
    // read.
    platform::Json settings = {
        {"type", "Vantora.Internal.Configuration.GameInfos"},
        {"fields",
         {{"StudioName", "Studio"},
          {"GameName", "Game"},
          {"GameState", 2},
          {"SKAdNetworksId", {std::string(kSentinel) + "-network"}},
          {"IosConfiguration", config},
          {"AndroidConfiguration", config}}}};
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any launch can read it.
    std::ofstream(assets / "resources" / "VantoraSettings.json") << settings.dump(2);
    assetsDir = assets;
  }
  // The engine has to go before its assets do. The base destructor's own `Stop` then finds no
  // engine and returns at once. `remove_all` deletes the links, not the shipped files they point
  // to.
  ~SecretsTest() override {
    Stop();
    std::filesystem::remove_all(assets);
  }

  // Needs a launched engine: the calls go through the SDK's live objects, and `Step` and `Wait`
  // use `engine` unchecked.
  void EveryAdvertCall() {
    auto& front = *VantoraSDK::Advertisement();
    auto& internal = VantoraInternal::Advertisement();
    front.IsInterstitialAvailable();
    front.IsRewardedVideoAvailable();
    front.ShowBanner();
    front.ShowBanner(platform::Color(1, 0, 0, 1));
    Step(2);
    front.HideBanner();
    front.ShowTestSuite();
    internal.RefreshUserConsent(true);
    for (bool rewarded : {false, true}) {
      if (rewarded)
        front.ShowRewardedVideo([](bool) {});
      else
        front.ShowInterstitial([](bool) {});
      // With no such screen up the block is skipped, so one function serves launches with and
      // without the debug backend. The wait is 7.2 * 60 = 432 frames.
      if (auto* screen = engine->FindObjectOfType<Vantora::Internal::DebugAds::DebugInterstitial>()) {
        Wait(7.2f);
        screen->hideButton()->GetComponent<platform::Button>()->Press();
        Step();
      }
      // Moves the wall clock alone; no frame runs and game time stands still.
      JumpWall(31);
    }
  }
  // None of the arguments contains the sentinel, so a match found later can only have come from
  // the settings.
  void EveryAnalyticsReport() {
    auto& front = *VantoraSDK::Analytics();
    front.LevelStarted("Level_0000");
    front.LevelPassed("Level_0000", 10);
    front.LevelFailed("Level_0001", 0);
    front.CustomEvent("Event");
    front.CustomEvent("Event", 1.5f);
    auto& internal = VantoraInternal::Analytics();
    internal.SendAttResult("authorized");
    internal.InterstitialShowed("0.01", "unit", "FR", "network");
    internal.RewardVideoValidated("0.02", "unit", "FR", "network");
    internal.BannerLoaded("", "", "", "");
  }

  std::filesystem::path assets;
};

TEST_F(SecretsTest, NoIdentifierReachesTheLogOrTheDataFolder) {
  // The data folder is kept between rounds, so the second and third launches start on the files
  // the earlier ones left.
  for (const char* ads : {"", "debug", ""}) {
    SCOPED_TRACE(std::string("launch with ads '") + ads + "'");
    Launch(ads, true, true);
    Step(5);
    EveryAdvertCall();
    EveryAnalyticsReport();
    auto* checker = engine->FindObjectOfType<VantoraTools::OrlumManager::IntegrationChecker>(true);
    // Fatal, since the panel is reached through this pointer next.
    ASSERT_NE(checker, nullptr);
    checker->checkerPanel->SetActive(true);
    Step(2);
    checker->checkerPanel->SetActive(false);
    // Quit steps run here, so whatever they log or write is included in the searches below.
    Stop();
  }
  // Guards against an empty pass: with nothing logged, the loop below would find no sentinel and
  // prove nothing. The capture belongs to the fixture, so it covers all three launches.
  ASSERT_GT(log.lines().size(), 10u) << "the runs did log";
  for (const auto& line : log.lines())
    EXPECT_EQ(line.message.find(kSentinel), std::string::npos) << line.message;

  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const auto text = platform::ReadWholeFile(entry.path());
    // A file that cannot be read fails the test instead of counting as free of sentinels.
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find(kSentinel), std::string::npos) << entry.path();
  }
  // The same guard for the files; further files are allowed and are searched too.
  EXPECT_GE(files, 4) << "settings and the three services' files";
  EXPECT_FALSE(Summary("gameanalytics.jsonl").empty());
}

}  // namespace
