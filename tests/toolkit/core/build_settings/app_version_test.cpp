// AppVersion across simulated restarts: the first run updates from "0.0.0", a second start with
// the same version calls nothing, an older stored version is an update, and callbacks registered
// before, during and after the creation step.
#include "toolkit/core/build_settings/app_version.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "build_info.h"
#include "platform/engine/engine.h"
#include "platform/services/stored_settings.h"
#include "toolkit/core/design_patterns/scratch_engine.h"

namespace {

using VantoraTools::Core::Helpers::AppVersion;

// Restart stands for a new run of the program: AppVersion's static state starts over while the
// stored settings remain. The fixture object itself lives on, so `calls` has to be cleared by
// hand.
class AppVersionTest : public patterns_test::ScratchEngineTest {
 protected:
  // The creation step, as the start-up scan runs it.
  void Start() {
    e().CreateObject("VantoraTools.Core.Helpers.AppVersion")->AddComponent<AppVersion>();
  }
  // Registers a callback that notes both versions as "previous -> current", so one string shows
  // that it ran and with what.
  void Record() {
    AppVersion::WhenUpdated([this](const std::string& previous, const std::string& current) {
      calls.push_back(previous + " -> " + current);
    });
  }
  const std::string version = platform::build_info::kVersion;
  std::vector<std::string> calls;
};

TEST_F(AppVersionTest, FirstRunUpdatesFromZeroThenTheSameVersionDoesNot) {
  Record();
  EXPECT_TRUE(calls.empty()) << "kept until the creation step";
  Start();
  EXPECT_EQ(calls, (std::vector<std::string>{"0.0.0 -> " + version}));
  EXPECT_TRUE(AppVersion::hasBeenUpdated());
  EXPECT_TRUE(AppVersion::isInitialized());
  // The creation step stores the running version, and that is what makes the next start find no
  // change.
  EXPECT_EQ(e().settings().GetString("AppVersion"), version);

  Restart();
  calls.clear();
  EXPECT_FALSE(AppVersion::isInitialized()) << "a new run starts over";
  Record();
  Start();
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(AppVersion::hasBeenUpdated());
  EXPECT_EQ(AppVersion::previousVersion(), version);
}

TEST_F(AppVersionTest, AnotherStoredVersionIsAnUpdate) {
  // Written before Start, because the stored version is compared during the creation step.
  e().settings().SetString("AppVersion", "0.0.9");
  Record();
  Start();
  EXPECT_EQ(calls, (std::vector<std::string>{"0.0.9 -> " + version}));
  EXPECT_EQ(AppVersion::previousVersion(), "0.0.9");
  EXPECT_EQ(AppVersion::currentVersion(), version);
}

// After the creation step nothing is queued: a new callback runs inside WhenUpdated if this run
// found an update, and is discarded otherwise.
TEST_F(AppVersionTest, CallbacksAfterTheCreationStepRunAtOnceOnlyAfterAnUpdate) {
  Start();
  Record();
  EXPECT_EQ(calls, (std::vector<std::string>{"0.0.0 -> " + version})) << "updated: called at once";
  Restart();
  calls.clear();
  Start();
  Record();
  EXPECT_TRUE(calls.empty()) << "not updated: dropped";
}

// The inner callback is registered while the outer one is being called, so the pass over the
// callbacks must cope with additions. It runs after the outer one, within the same Start.
TEST_F(AppVersionTest, ACallbackRegisteredByACallbackIsCalledToo) {
  AppVersion::WhenUpdated([this](const std::string&, const std::string&) {
    calls.push_back("outer");
    AppVersion::WhenUpdated(
        [this](const std::string&, const std::string&) { calls.push_back("inner"); });
  });
  Start();
  EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(AppVersionTest, ASecondInstanceDoesNotCompareAgain) {
  Record();
  Start();
  Start();
  EXPECT_EQ(calls.size(), 1u);
  // The first instance has already stored the current version, so a second comparison would find
  // them equal and turn this false.
  EXPECT_TRUE(AppVersion::hasBeenUpdated()) << "the run's finding stays";
}

}  // namespace
