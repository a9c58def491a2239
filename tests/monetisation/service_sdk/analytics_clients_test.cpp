// The SDK's analytics start-up and fan-out, read back from each outside service's file in the data
// folder: what every launch sends, in order, to the analytics service and the attribution service;
// the stored keys that guard the install report; banner impressions; level and custom reports;
// a damaged event file from an earlier run.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "monetisation/service_sdk/advertisement/advertisement_manager.h"
#include "monetisation/service_sdk/analytics/analytics_manager.h"
#include "monetisation/service_sdk/analytics/internal_analytics_manager.h"
#include "monetisation/service_sdk/vantora_internal.h"
#include "monetisation/service_sdk/vantora_sdk.h"
#include "monetisation/service_sdk/sdk_fixture.h"
#include "platform/services/stored_settings.h"

namespace {

using Vantora::Internal::VantoraInternal;
using Vantora::OrlumSDK::VantoraSDK;
using Texts = std::vector<std::string>;

// One file for each outside service, kept in the data folder. Launches append to them, so a file
// holds every run since it was made.
constexpr const char* kAnalytics = "gameanalytics.jsonl";
constexpr const char* kAttribution = "appsflyer.jsonl";
constexpr const char* kSocial = "facebook.jsonl";

class AnalyticsClientsTest : public sdk_test::SdkTest {};

TEST_F(AnalyticsClientsTest, ThreeLaunchesSendTheInstallOnceAndCountTheSessions) {
  struct Launched {
    Texts analytics;
    Texts attribution;
  };
  // Each entry lists what that launch adds. The install and first-launch reports appear in the
  // first one only, while the number after AppLaunch keeps rising.
  const std::vector<Launched> expected = {
      {{"initialize", "design FirstAppLaunch", "design AppLaunch=1.0", "sessionEnd"},
       {"start", "event af_app_install2 {\"af_install\":\"\"}",
        "event af_app_session {\"af_session\":\"\"}"}},
      {{"initialize", "design AppLaunch=2.0", "sessionEnd"},
       {"start", "event af_app_session {\"af_session\":\"\"}"}},
      {{"initialize", "design AppLaunch=3.0", "sessionEnd"},
       {"start", "event af_app_session {\"af_session\":\"\"}"}},
  };
  // The files grow from run to run, so the expectation grows with them: four, seven and then ten
  // lines for analytics, and three, five and then seven for attribution.
  Texts analytics, attribution;
  for (size_t run = 0; run < expected.size(); ++run) {
    SCOPED_TRACE("launch " + std::to_string(run + 1));
    Launch();
    Step(10);
    // The file is read after the stop because "sessionEnd" is written as the run ends.
    Stop();
    analytics.insert(analytics.end(), expected[run].analytics.begin(),
                     expected[run].analytics.end());
    attribution.insert(attribution.end(), expected[run].attribution.begin(),
                       expected[run].attribution.end());
    EXPECT_EQ(Summary(kAnalytics), analytics);
    EXPECT_EQ(Summary(kAttribution), attribution);
    EXPECT_EQ(Summary(kSocial).size(), run + 1) << "the app is activated at every launch";
  }
  // With false the engine starts without the SDK's set-up, so the stored keys can be read without
  // adding a session. The count therefore stays at 3.
  Launch("", false);
  EXPECT_EQ(engine->settings().GetInt("AppInstalledEventFired"), 1);
  EXPECT_EQ(engine->settings().GetInt("FirstLaunch"), 0);
  EXPECT_EQ(engine->settings().GetInt("SessionCount"), 3);
  EXPECT_TRUE(sinkEvents->events().empty()) << "the engine's sink is the level analytics' own";
}

TEST_F(AnalyticsClientsTest, AClearedInstallMarkSendsTheAttributionInstallButNotTheFirstLaunch) {
  Launch();
  Stop();
  Launch("", false);
  // Two separate marks guard the two reports. Clearing this one brings back the attribution
  // install, while the analytics first launch stays marked as sent.
  engine->settings().DeleteKey("AppInstalledEventFired");
  Stop();
  // The event files go but the stored settings stay, so the summaries show the last launch alone.
  // It is number 2, as the launch without set-up in between was not counted.
  std::filesystem::remove(dataDir / kAnalytics);
  std::filesystem::remove(dataDir / kAttribution);
  Launch();
  Stop();
  EXPECT_EQ(Summary(kAnalytics),
            (Texts{"initialize", "design AppLaunch=2.0", "sessionEnd"}));
  EXPECT_EQ(Summary(kAttribution), (Texts{"start", "event af_app_install2 {\"af_install\":\"\"}",
                                          "event af_app_session {\"af_session\":\"\"}"}));
}

TEST_F(AnalyticsClientsTest, ReportsFanOutToBothClientsInOrder) {
  // The debug backend is needed for the banner report further down, which depends on a banner
  // really being shown.
  Launch("debug");
  Vantora::OrlumSDK::Analytics::AnalyticsManager& front = *VantoraSDK::Analytics();
  log.Clear();
  front.LevelStarted("Level_0004");
  front.LevelPassed("Level_0004", 120);
  front.LevelFailed("Level_0005", 3);
  front.CustomEvent("Shop:Open");
  front.CustomEvent("Coins", 2.5f);
  // This result goes to the attribution service only: the analytics list below has no entry for
  // it.
  VantoraInternal::Analytics().SendAttResult("authorized");
  VantoraSDK::Advertisement()->ShowBanner();  // the debug backend shows it at once
  Stop();
  EXPECT_EQ(Summary(kAnalytics),
            (Texts{"initialize", "design FirstAppLaunch", "design AppLaunch=1.0",
                   "progression Start Level_0004", "progression Complete Level_0004 score 120",
                   "progression Fail Level_0005 score 3", "design Shop:Open", "design Coins=2.5",
                   "ad Banner", "sessionEnd"}));
  EXPECT_EQ(Summary(kAttribution),
            (Texts{"start", "event af_app_install2 {\"af_install\":\"\"}",
                   "event af_app_session {\"af_session\":\"\"}",
                   "event af_optin_att2 {\"af_value\":\"authorized\"}",
                   "event af_ads_banner_watched {\"af_placement\":\"BANNER\"}"}));
  std::vector<std::string> logged;
  for (const auto& line : log.lines()) logged.push_back(line.message);
  // The attribution client writes this line for each of the three level reports and both custom
  // events, hence five times. The banner report adds no log line.
  const std::string notUsed = "Event us not used in AppsFlyer";
  EXPECT_EQ(logged, (Texts{notUsed, notUsed, notUsed, notUsed, notUsed,
                           "Send ATT result to Appsflyer"}));
}

TEST_F(AnalyticsClientsTest, WithoutASocialAppIdTheSocialClientFailsOnceAndSendsNothing) {
  // A separate assets folder with empty fields leaves every setting at its default, including the
  // social app id and the attribution key.
  const auto assets = test_support::ScratchFolder("sdk_assets");
  std::filesystem::create_directories(assets / "resources");
  std::ofstream(assets / "resources" / "VantoraSettings.json")
      << R"({"type": "Vantora.Internal.Configuration.GameInfos", "fields": {}})";
  std::ofstream(assets / "resources" / "VantoraConstants.json")
      << R"({"type": "Vantora.Internal.Configuration.VantoraCustomConstants"})";
  assetsDir = assets;
  Launch("", false);
  // Set-up is run by hand after the log is cleared, so the count below covers the set-up's own
  // lines and nothing from the engine's start.
  log.Clear();
  Vantora::OrlumSDK::SDKSetup::SetupSDK();
  EXPECT_EQ(log.Count(platform::LogType::Log), 2) << "the advert line and the social client's";
  EXPECT_TRUE(log.Contains(platform::LogType::Log, "Failed to initialize facebook sdk"));
  EXPECT_TRUE(Summary(kSocial).empty());
  EXPECT_EQ(Summary(kAttribution).front(), "start") << "started even without a key";
  EXPECT_EQ(Lines(kAttribution)[0]["devKeyConfigured"], false);
  // The engine has to stop before its assets folder is deleted.
  Stop();
  std::filesystem::remove_all(assets);
}

TEST_F(AnalyticsClientsTest, ADamagedEventFileIsSetAsideAndANewOneStarted) {
  // The first line is complete and the second breaks off inside a string, as if a run had ended in
  // the middle of a write.
  std::ofstream(dataDir / kAnalytics) << "{\"kind\":\"initialize\"}\n{\"kind\":\"des";
  Launch();
  Stop();
  ASSERT_TRUE(std::filesystem::exists(dataDir / (std::string(kAnalytics) + ".damaged")));
  EXPECT_EQ(*platform::ReadWholeFile(dataDir / (std::string(kAnalytics) + ".damaged")),
            "{\"kind\":\"initialize\"}\n{\"kind\":\"des");
  // Just one "initialize" is left: the good line of the damaged file is not carried over into the
  // new one.
  EXPECT_EQ(Summary(kAnalytics),
            (Texts{"initialize", "design FirstAppLaunch", "design AppLaunch=1.0", "sessionEnd"}));
  int warnings = 0;
  // Adds one for every warning with this text, so a repeated warning would fail the test as surely
  // as a missing one.
  for (const auto& line : log.lines())
    warnings += line.type == platform::LogType::Warning &&
                line.message.find("line 2 is cut short") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
