// The SDK's settings ("VantoraSettings") and constants ("VantoraConstants"): read field by field,
// each fault reported once with the file, line, column and field (never the value), the defaults
// standing in for what is missing or wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "monetisation/service_sdk/configuration/game_infos.h"
#include "monetisation/service_sdk/configuration/vantora_custom_constants.h"
#include "monetisation/service_sdk/sdk_fixture.h"
#include "monetisation/service_sdk/vantora_internal.h"

namespace {

using Vantora::Internal::VantoraInternal;

// Writes small JSON files into a scratch assets folder, launches an engine on it and checks both
// the values read back through VantoraInternal and the error lines captured in the log. Files have
// to be in place before the values are first asked for. The expected positions are tied to the
// exact layout of the JSON texts. The state names at the end are checked without an engine.
class ConfigurationTest : public sdk_test::SdkTest {
 protected:
  ConfigurationTest() : assets(test_support::ScratchFolder("sdk_assets")) {
    // Launch copies assetsDir into the engine's config, so the shipped folder has to be replaced
    // before the first launch.
    assetsDir = assets;
    std::filesystem::create_directories(assets / "resources");
  }
  ~ConfigurationTest() override {
    // Ends the engine while its assets still exist; the base destructor's own Stop then finds no
    // engine and returns.
    Stop();
    std::filesystem::remove_all(assets);
  }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the text
  // is on disk before a launch follows.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(assets / "resources" / (name + ".json")) << text;
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& line : log.lines())
      if (line.type == platform::LogType::Error) out.push_back(line.message);
    return out;
  }

  std::filesystem::path assets;
};

// Free of faults, so the errors counted in the constants cases come from the constants file alone.
constexpr const char* kSettings = R"({"type": "Vantora.Internal.Configuration.GameInfos",
  "fields": {"StudioName": "Studio", "GameName": "Game", "GameState": 2,
             "AndroidConfiguration": {"AppsflyerApiKey": "key-1", "FacebookAppId": "fb-1"}}})";

struct ConstantsCase {
  const char* what;
  const char* text;  // null: no file
  int32_t delay;
  int32_t height;
  std::vector<std::string> reported;  // texts each error must contain, one error per entry
};

TEST_F(ConfigurationTest, ConstantsFaultsAreReportedOnceAndTheDefaultsStandIn) {
  // Positions point at the opening quote of the faulty key: ten spaces, then "fields": and a space
  // and brace fill columns 1 to 21, giving 2:22. Re-indenting these texts changes the expected
  // numbers. A wrong type costs one field (30 beside the file's 200), while a wrong class or
  // broken JSON costs both.
  const std::vector<ConstantsCase> cases = {
      {"shipped form",
       R"({"type": "Vantora.Internal.Configuration.VantoraCustomConstants",
          "fields": {"InterstitialDelay": 45, "BannerHeight": 200}})",
       45,
       200,
       {}},
      {"missing", nullptr, 30, 168, {"VantoraConstants.json is missing"}},
      {"wrong type in a field",
       R"({"type": "Vantora.Internal.Configuration.VantoraCustomConstants",
          "fields": {"InterstitialDelay": "thirty", "BannerHeight": 200}})",
       30,
       200,
       {"VantoraConstants.json:2:22: fields.InterstitialDelay: expects int, not string"}},
      {"unknown field",
       R"({"type": "Vantora.Internal.Configuration.VantoraCustomConstants",
          "fields": {"Delay": 5}})",
       30,
       168,
       {"VantoraConstants.json:2:22: fields.Delay: unknown field"}},
      {"not JSON", "{\"type\": \n  oops}", 30, 168, {"VantoraConstants.json:2:3: not JSON"}},
      {"another class",
       R"({"type": "Vantora.Internal.Configuration.GameInfos", "fields": {}})",
       30,
       168,
       {"VantoraConstants.json:1:2: type: must be "
        "\"Vantora.Internal.Configuration.VantoraCustomConstants\""}},
  };
  for (const ConstantsCase& c : cases) {
    SCOPED_TRACE(c.what);
    Write("VantoraSettings", kSettings);
    // The folder is shared by the rows; without this, "missing" would find the file of the row
    // before it.
    std::filesystem::remove(assets / "resources" / "VantoraConstants.json");
    if (c.text) Write("VantoraConstants", c.text);
    Launch("", false);
    // The expected errors must appear after this point, so they come from the first read below,
    // not from the launch.
    log.Clear();
    EXPECT_EQ(VantoraInternal::ConfigurationConstants().InterstitialDelay, c.delay);
    EXPECT_EQ(VantoraInternal::ConfigurationConstants().BannerHeight, c.height);
    VantoraInternal::ConfigurationConstants();  // asked again: reported once only
    const std::vector<std::string> errors = Errors();
    // Stops the test on a different count, which keeps the index into c.reported in range below.
    ASSERT_EQ(errors.size(), c.reported.size()) << (errors.empty() ? "" : errors[0]);
    for (size_t i = 0; i < errors.size(); ++i)
      EXPECT_NE(errors[i].find(c.reported[i]), std::string::npos) << errors[i];
  }
}

TEST_F(ConfigurationTest, ABadSettingsFieldCostsOnlyThatFieldAndNeverShowsAValue) {
  // Leaving out "fields" is no fault, so both errors counted below belong to the settings.
  Write("VantoraConstants", R"({"type": "Vantora.Internal.Configuration.VantoraCustomConstants"})");
  Write("VantoraSettings", R"({"type": "Vantora.Internal.Configuration.GameInfos",
    "fields": {"StudioName": "Studio", "GameId": "secret-game-id-text",
               "AndroidConfiguration": {"AppsflyerApiKey": 987654321, "FacebookAppId": "fb-1",
                                        "GameAnalyticsGameKey": "game-key-1"}}})");
  Launch("", false);
  const auto* settings = VantoraInternal::ConfigurationObject();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->StudioName, "Studio");
  // A field of the wrong type keeps its empty value, 0 or "", while its neighbours, even inside
  // the same nested object, are still read.
  EXPECT_EQ(settings->GameId, 0);
  EXPECT_EQ(settings->AndroidConfiguration.AppsflyerApiKey, "");
  EXPECT_EQ(settings->AndroidConfiguration.FacebookAppId, "fb-1");
  EXPECT_EQ(settings->AndroidConfiguration.GameAnalyticsGameKey, "game-key-1");
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("VantoraSettings.json:2:40: fields.GameId: expects int"),
            std::string::npos);
  EXPECT_NE(
      errors[1].find("VantoraSettings.json:3:41: fields.AndroidConfiguration.AppsflyerApiKey:"),
      std::string::npos);
  // Looks through lines of each log type, not just errors, for the two rejected values.
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.message.find("secret-game-id-text"), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find("987654321"), std::string::npos) << line.message;
  }
}

TEST_F(ConfigurationTest, MissingSettingsLeaveTheConfigurationEmpty) {
  Launch("", false);
  // Missing settings give null, unlike a bad field, which still yields an object; callers must
  // check.
  EXPECT_EQ(VantoraInternal::ConfigurationObject(), nullptr);
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 2u) << "both files are missing";
  EXPECT_NE(errors[0].find("VantoraSettings.json is missing"), std::string::npos);
  EXPECT_NE(errors[1].find("VantoraConstants.json is missing"), std::string::npos);
}

TEST(GameStateNames, NamedStatesByNameOthersByNumber) {
  using Vantora::Internal::Configuration::GameStateName;
  EXPECT_EQ(GameStateName(1), "SL");
  EXPECT_EQ(GameStateName(2), "Live");
  EXPECT_EQ(GameStateName(3), "Killed");
  EXPECT_EQ(GameStateName(0), "0");
  EXPECT_EQ(GameStateName(7), "7");
}

}  // namespace
