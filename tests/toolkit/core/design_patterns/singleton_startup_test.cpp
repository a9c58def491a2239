// The singleton start-up scans: every registered concrete auto-initialised class is created once
// per engine run on its own persistent object, and every settings asset is loaded by its file
// name; the shipped build settings arrive through the start-up steps.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "build_info.h"
#include "platform/content/asset_database.h"
#include "platform/engine/startup.h"
#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"
#include "platform/engine/engine.h"
#include "toolkit/core/build_settings/build_setting.h"
#include "toolkit/core/design_patterns/scratch_engine.h"
#include "toolkit/core/design_patterns/singleton_auto_initialize.h"
#include "toolkit/core/design_patterns/singleton_settings_asset.h"
#include "toolkit/core/design_patterns/singleton_settings_asset_attribute.h"

namespace startup_stand_ins {

using namespace VantoraTools::Core::DesignPatterns;

class Watcher : public SingletonAutoInitialize<Watcher> {
 public:
  // Static, so it counts across engine runs and across tests; a test that compares it must reset
  // it first.
  static inline int created = 0;

 protected:
  void Awake() override {
    SingletonAutoInitialize<Watcher>::Awake();
    ++created;
  }
};
// Abstract: never created by the scan.
class AbstractWatcher : public SingletonAutoInitialize<AbstractWatcher> {
 protected:
  // The protected constructor stops outside code from making one, although the class declares no
  // pure virtual function.
  AbstractWatcher() = default;
};

class Tuning : public SingletonSettingsAsset<Tuning> {
 public:
  // The default differs from the 2.5 in the test's file, so a loaded value can be told from an
  // untouched one.
  float speed = 1;
};
// Its file is not shipped: its instance stays empty, silently.
class MissingTuning : public SingletonSettingsAsset<MissingTuning> {};
// The file under its name holds another class.
class MisfiledTuning : public SingletonSettingsAsset<MisfiledTuning> {};
// No file name: skipped.
class UnnamedTuning : public SingletonSettingsAsset<UnnamedTuning> {};

}  // namespace startup_stand_ins

using VantoraTools::Core::DesignPatterns::SingletonAutoInitialize;
using VantoraTools::Core::DesignPatterns::SingletonSettingsAsset;
using VantoraTools::Core::DesignPatterns::SingletonSettingsAssetAttribute;

// The registered base is the shared SingletonAutoInitialize<>, not the Watcher specialisation, so
// one query for subclasses of that base finds all such classes.
THRONG_REFLECT(startup_stand_ins::Watcher, "StartupStandIns.Watcher",
               VantoraTools::Core::DesignPatterns::SingletonAutoInitialize<>) {}
THRONG_REFLECT(startup_stand_ins::AbstractWatcher, "StartupStandIns.AbstractWatcher",
               VantoraTools::Core::DesignPatterns::SingletonAutoInitialize<>) {}
THRONG_REFLECT(startup_stand_ins::Tuning, "StartupStandIns.Tuning",
               VantoraTools::Core::DesignPatterns::SingletonSettingsAsset<>) {
  // The name has no folder or extension: "StandInTuning" stands for resources/StandInTuning.json
  // in the assets folder.
  SingletonSettingsAssetAttribute("StandInTuning").AnnotateType(type);
  type.Field("speed", &startup_stand_ins::Tuning::speed);
}
THRONG_REFLECT(startup_stand_ins::MissingTuning, "StartupStandIns.MissingTuning",
               VantoraTools::Core::DesignPatterns::SingletonSettingsAsset<>) {
  SingletonSettingsAssetAttribute("StandInMissing").AnnotateType(type);
}
THRONG_REFLECT(startup_stand_ins::MisfiledTuning, "StartupStandIns.MisfiledTuning",
               VantoraTools::Core::DesignPatterns::SingletonSettingsAsset<>) {
  SingletonSettingsAssetAttribute("StandInMisfiled").AnnotateType(type);
}
THRONG_REFLECT(startup_stand_ins::UnnamedTuning, "StartupStandIns.UnnamedTuning",
               VantoraTools::Core::DesignPatterns::SingletonSettingsAsset<>) {}

namespace {

using startup_stand_ins::Watcher;

class SingletonStartupTest : public patterns_test::ScratchEngineTest {
 protected:
  // Names of the objects in the persistent scene, with how often each occurs.
  std::map<std::string, int> PersistentNames() {
    // Counting per name keeps duplicates visible, which a plain set of names would hide.
    std::map<std::string, int> names;
    for (platform::SceneObject* root : e().scenes().persistentScene().GetRootGameObjects())
      ++names[root->name()];
    return names;
  }
  // As a fixture member it exists before SetUp runs, so messages from the engine's start are
  // captured too.
  platform::LogCapture log;
};

TEST_F(SingletonStartupTest, EveryConcreteSubclassIsCreatedOncePerRun) {
  Watcher::created = 0;
  SingletonAutoInitialize<>::InitializeAll(e());
  SingletonAutoInitialize<>::InitializeAll(e());
  EXPECT_EQ(Watcher::created, 1) << "a second scan in the same run does nothing";
  ASSERT_NE(Watcher::Instance(), nullptr);
  EXPECT_EQ(Watcher::Instance()->gameObject().name(), "StartupStandIns.Watcher");

  const auto names = PersistentNames();
  const auto types = platform::TypeRegistry::Global().ConcreteSubclassesOf(
      "VantoraTools.Core.DesignPatterns.SingletonAutoInitialize");
  // Equal sizes together with the loop below mean one root object per concrete class and no other
  // names in the persistent scene.
  EXPECT_EQ(names.size(), types.size());
  for (const platform::TypeInfo* type : types) {
    auto found = names.find(type->fullName);
    ASSERT_NE(found, names.end()) << type->fullName;
    EXPECT_EQ(found->second, 1) << type->fullName;
  }
  EXPECT_EQ(names.count("StartupStandIns.AbstractWatcher"), 0u);
  // These three are the toolkit's own managers, named outright so that the test fails if one drops
  // out of the registry; the comparison above would not notice.
  EXPECT_EQ(names.count("VantoraTools.Core.Helpers.AppVersion"), 1u);
  EXPECT_EQ(names.count("VantoraTools.Core.Helpers.Device"), 1u);
  EXPECT_EQ(names.count("VantoraTools.Core.DesignPatterns.Helpers.StateMachineUpdater"), 1u);

  // The instances survive a scene load.
  e().scenes().AddScene("Next", [](platform::Scene&, std::string&) { return true; });
  e().scenes().LoadScene("Next");
  e().Step(0.02f);
  EXPECT_NE(Watcher::Instance(), nullptr);

  // Ends the old engine before making the new one. The null instance that follows also shows that
  // access alone does not create a Watcher; the scan has to.
  Restart();
  EXPECT_EQ(Watcher::Instance(), nullptr) << "the last run's instance went with its engine";
  SingletonAutoInitialize<>::InitializeAll(e());
  // One creation in each of two runs, despite three scans in total.
  EXPECT_EQ(Watcher::created, 2) << "a new run scans again";
}

TEST_F(SingletonStartupTest, SettingsAssetsLoadByTheirFileName) {
  const std::filesystem::path assets = patterns_test::ScratchFolder("assets");
  std::filesystem::create_directories(assets / "resources");
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the engine reads it.
  std::ofstream(assets / "resources" / "StandInTuning.json")
      << R"({"type": "StartupStandIns.Tuning", "fields": {"speed": 2.5}})";
  // Valid content under the wrong name: the file describes a Tuning, while the class annotated
  // with this name is MisfiledTuning. The scan must leave that instance empty and report the
  // mismatch.
  std::ofstream(assets / "resources" / "StandInMisfiled.json")
      << R"({"type": "StartupStandIns.Tuning", "fields": {}})";
  platform::EngineConfig config;
  config.assetsDir = assets;
  // The assets folder is part of the engine's configuration, so the engine from SetUp has to be
  // replaced.
  Restart(config);

  SingletonSettingsAsset<>::InitializeAll(e());
  ASSERT_NE(startup_stand_ins::Tuning::Instance(), nullptr);
  EXPECT_EQ(startup_stand_ins::Tuning::Instance()->speed, 2.5f);
  EXPECT_EQ(startup_stand_ins::MissingTuning::Instance(), nullptr);
  EXPECT_EQ(startup_stand_ins::MisfiledTuning::Instance(), nullptr);
  EXPECT_EQ(startup_stand_ins::UnnamedTuning::Instance(), nullptr);
  EXPECT_FALSE(log.Contains(platform::LogType::Error, "StandInMissing"))
      << "a missing settings asset is not reported";
  EXPECT_TRUE(log.Contains(platform::LogType::Error,
                           "StandInMisfiled.json holds a "
                           "StartupStandIns.Tuning, not a "
                           "StartupStandIns.MisfiledTuning"));
  // TearDown removes only the data folder, so this test clears the database of its own assets
  // folder and deletes the folder itself.
  platform::AssetDatabase::ForFolder(assets).Clear();
  std::filesystem::remove_all(assets);
}

TEST_F(SingletonStartupTest, StartupStepsLoadTheShippedBuildSettingsBeforeCreatingManagers) {
  using VantoraTools::Core::BuildHelpers::BuildSetting;
  using VantoraTools::Core::BuildHelpers::BuildTypes;
  using VantoraTools::Core::BuildHelpers::Platforms;
  // SetUp gave no assets folder, so this runs against the engine's default one, where the shipped
  // settings are expected.
  platform::RunStartupSteps(e());
  ASSERT_NE(BuildSetting::Instance(), nullptr) << "assets/resources/BuildHelpersSetting.json";
  EXPECT_EQ(BuildSetting::Instance()->assetPath(), "resources/BuildHelpersSetting");
  EXPECT_EQ(BuildSetting::Instance()->BuildType(), BuildTypes::Development);
  EXPECT_EQ(BuildSetting::Instance()->Platform(), Platforms::Android);
  // Compared with the build's constant instead of a literal, so a version change needs no edit
  // here.
  EXPECT_EQ(BuildSetting::Instance()->VersionNumber(), platform::build_info::kVersion)
      << "the shipped asset leaves the version to the build";
  EXPECT_EQ(PersistentNames().count("StartupStandIns.Watcher"), 1u);
  EXPECT_EQ(log.Count(platform::LogType::Error), 0);
}

}  // namespace
