// Scene levels: additive loads polled once per frame with progress, linking of the level found
// under the scene's roots, unloading before the next load, a scene without a level, and the
// serialisation of requests made while a load or unload is still running.
#include <gtest/gtest.h>

#include <algorithm>

#include "level_manager_fixture.h"
#include "platform/base/clock.h"
#include "platform/scene/hierarchy.h"

namespace level_manager_test {
namespace {

using Strings = std::vector<std::string>;

// Steps frames until `done` or the limit; returns the frames stepped.
template <class F>
int StepUntil(LevelManagerTest& test, F done, int limit = 60) {
  int frames = 0;
  // The condition is tested before each step, so one that already holds steps no frame and returns
  // 0. Reaching the limit only ends the loop and does not fail the test, so the caller has to
  // check the outcome afterwards.
  while (!done() && frames < limit) {
    platform::engine().Step(0.02f);
    ++frames;
  }
  return frames;
}

class SceneLevelTest : public LevelManagerTest {
 protected:
  int Progressed() const {
    int n = 0;
    for (const auto& line : journal)
      if (line.rfind("progress", 0) == 0) ++n;
    return n;
  }
  // Compares whole lines, so "finish" is not satisfied by "finish A" and tests with several levels
  // can wait for one of them.
  bool Has(const std::string& line) const {
    return std::find(journal.begin(), journal.end(), line) != journal.end();
  }
};

TEST_F(SceneLevelTest, LoadsAdditivelyOverLaterFramesReportingProgressOncePerFrame) {
  AddSceneLevel("LevelA");
  LM::LevelManager& manager = Manager();
  std::vector<float> progress;
  // Frame numbers are kept beside the values: the values alone could not tell two reports in one
  // frame from reports in two frames.
  std::vector<int64_t> progressFrames;
  manager.LoadLevel(
      0, Note("start"),
      [&](float p) {
        progress.push_back(p);
        progressFrames.push_back(engine.clock().frameCount());
      },
      [&] {
        // The list size is checked inside the callback because the order matters: the copy must
        // already be listed when finish runs, which a check after the loop could not tell.
        journal.push_back("finish");
        EXPECT_EQ(manager.GetAllLoadedLevelData().size(), 1u) << "a scene copy joins first";
      });
  // No frame has been stepped yet, so the start callback has run within LoadLevel while finish has
  // not.
  EXPECT_EQ(journal, Strings{"start"});
  EXPECT_EQ(progress.size(), 1u) << "the routine's first step runs within the call";
  EXPECT_EQ(manager.ActiveLevelData(), nullptr);

  const int frames = StepUntil(*this, [&] { return Has("finish"); });
  ASSERT_TRUE(Has("finish"));
  EXPECT_GT(frames, 1);
  // Starts at 1 because each report is compared with the one before. If the call itself reports in
  // frame n, the next must come in n + 1. Progress may stay level between frames but must not
  // fall.
  for (size_t i = 1; i < progressFrames.size(); ++i) {
    EXPECT_EQ(progressFrames[i], progressFrames[i - 1] + 1) << "one report per frame";
    EXPECT_GE(progress[i], progress[i - 1]);
  }
  for (float p : progress) EXPECT_LT(p, 1.0f) << "the final state is not reported";

  EXPECT_TRUE(log.Contains(platform::LogType::Log, "CheckLoadProgression Ended "));
  auto* level = manager.GetActiveLevel<TestSceneLevel>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->gameObject().name(), "Level");
  // The link has to hold in both directions: the level names its data, and that data names the
  // level.
  EXPECT_EQ(level->LevelData(), manager.ActiveLevelData());
  EXPECT_EQ(level->LevelData()->Level(), level);
  // The level's own object, "Level", is not among the two roots, so it must have been found below
  // one of them.
  ASSERT_EQ(level->RootSceneObjects().size(), 2u);
  EXPECT_EQ(level->RootSceneObjects()[0]->name(), "Root");
  EXPECT_EQ(level->RootSceneObjects()[1]->name(), "Scenery");
  EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "LevelA");
  EXPECT_EQ(engine.scenes().GetSceneByName("Main")->rootCount(), 2)
      << "the manager and the routine host, which stays in the scene active at first use";

  // The switch is read back on a root object as well as on the level, since the level has to carry
  // its scene's roots along in both directions.
  level->SetActive(false);
  EXPECT_FALSE(level->IsActivated());
  EXPECT_FALSE(level->RootSceneObjects()[1]->activeSelf());
  level->SetActive(true);
  EXPECT_TRUE(level->RootSceneObjects()[1]->activeSelf());
}

TEST_F(SceneLevelTest, TheRoutineHostIsMadeOnFirstUse) {
  AddSceneLevel("LevelA");
  Manager().LoadLevel(0);
  // Searched for straight after the call with no step between, so the host must come into being
  // within LoadLevel.
  auto* host = engine.FindObjectOfType<LM::Levels::Scenes::SceneLevelData::RoutineHost>();
  ASSERT_NE(host, nullptr);
  // The object carries the full type name, with a plus sign between the outer type and the nested
  // one.
  EXPECT_EQ(host->gameObject().name(),
            "VantoraTools.LevelManager.Levels.Scenes.SceneLevelData+RoutineHost");
}

// The host hides itself when it first starts: listed until then, never after, while its object
// stays a root of the scene that was active.
TEST_F(SceneLevelTest, TheRoutineHostIsHiddenFromHierarchyListingsOnceStarted) {
  AddSceneLevel("LevelA");
  Manager().LoadLevel(0);
  auto* host = engine.FindObjectOfType<LM::Levels::Scenes::SceneLevelData::RoutineHost>();
  ASSERT_NE(host, nullptr);
  platform::Scene* scene = host->gameObject().scene();
  ASSERT_NE(scene, nullptr);
  const std::string hostName = host->gameObject().name();
  // Takes a fresh listing on each call, so the same question can be asked before and after the
  // host's first frame.
  const auto listed = [&] {
    const std::vector<std::string> lines = platform::HierarchyListing(*scene);
    return std::find(lines.begin(), lines.end(), hostName) != lines.end();
  };
  EXPECT_TRUE(listed()) << "not started yet";
  engine.Step(0.02f);
  EXPECT_FALSE(listed());
  EXPECT_EQ(host->gameObject().hideFlags,
            static_cast<uint32_t>(platform::HideFlags::HideInHierarchy));
  // The listing can no longer show the object, so its place among the roots is checked by address.
  const auto& roots = scene->GetRootGameObjects();
  EXPECT_NE(std::find(roots.begin(), roots.end(), &host->gameObject()), roots.end());
}

TEST_F(SceneLevelTest, ThePreviousSceneIsUnloadedBeforeTheNextLevelLoads) {
  AddSceneLevel("LevelA");
  AddTemplateLevel("B");
  LM::LevelManager& manager = Manager();
  manager.LoadLevel(0, nullptr, nullptr, Note("finish A"));
  // LevelA must be fully loaded first; otherwise the next request would wait for a load instead of
  // for the scene's unload.
  StepUntil(*this, [&] { return Has("finish A"); });

  manager.LoadLevel(1, Note("start B"), nullptr, Note("finish B"));
  EXPECT_FALSE(Has("start B")) << "waits for the scene's unload";
  // The two figures differ while B waits: the count already includes it and gives 2, while the
  // list holds LevelA's data alone.
  EXPECT_EQ(manager.LoadedLevelDataCount(), 2);
  EXPECT_EQ(manager.GetAllLoadedLevelData().size(), 1u) << "one less while the load waits";
  EXPECT_NE(engine.scenes().GetSceneByName("LevelA"), nullptr);

  StepUntil(*this, [&] { return Has("finish B"); });
  EXPECT_EQ(engine.scenes().GetSceneByName("LevelA"), nullptr);
  // The list reaches 2 although LevelA's scene is gone, so unloading a scene does not take its
  // data out of the list.
  EXPECT_EQ(manager.GetAllLoadedLevelData().size(), 2u);
  EXPECT_EQ(manager.ActiveLevelData()->Id(), "B");
  EXPECT_EQ(log.Count(platform::LogType::Error), 0);
}

TEST_F(SceneLevelTest, ASceneWithoutALevelNeverBecomesActiveButDoesNotBlock) {
  AddSceneLevel("Empty", false);
  AddTemplateLevel("B");
  LM::LevelManager& manager = Manager();
  manager.LoadLevel(0, nullptr, nullptr, Note("finish empty"));
  // Asked for while the empty scene is still loading, so B can start only if that load ends even
  // without finding a level.
  manager.LoadLevel(1, Note("start B"), nullptr, Note("finish B"));
  // Waits on B alone, because the finish callback of the empty scene never comes and waiting for
  // it would run to the limit.
  StepUntil(*this, [&] { return Has("finish B"); });
  EXPECT_FALSE(Has("finish empty"));
  EXPECT_FALSE(log.Contains(platform::LogType::Log, "CheckLoadProgression Ended "));
  EXPECT_NE(engine.scenes().GetSceneByName("Empty"), nullptr) << "the scene stays loaded";
  EXPECT_EQ(manager.ActiveLevelData()->Id(), "B");
}

// Two requests made at once while a scene level is active: each runs only once the one before
// it has ended, and the scene is asked to unload exactly once.
TEST_F(SceneLevelTest, OverlappingRequestsRunOneAfterAnother) {
  AddSceneLevel("LevelA");
  AddSceneLevel("LevelB");
  AddTemplateLevel("C");
  LM::LevelManager& manager = Manager();
  // No frame is stepped between the three requests, so B and C arrive while A is still loading.
  manager.LoadLevel(0, nullptr, nullptr, Note("finish A"));
  manager.LoadLevel(1, Note("start B"), nullptr, Note("finish B"));
  manager.LoadLevel(2, Note("start C"), nullptr, Note("finish C"));
  EXPECT_TRUE(manager.IsBusy());
  // A is the running request and is not counted as pending, which leaves B and C. The data count
  // below covers all three.
  EXPECT_EQ(manager.PendingRequestCount(), 2);
  EXPECT_EQ(manager.LoadedLevelDataCount(), 3);

  StepUntil(*this, [&] { return Has("finish C"); });
  // The whole journal is compared, so a start that came before the previous finish, or a callback
  // that ran twice, would fail here.
  EXPECT_EQ(journal, (Strings{"finish A", "start B", "finish B", "start C", "finish C"}));
  EXPECT_EQ(engine.scenes().GetSceneByName("LevelA"), nullptr);
  EXPECT_EQ(engine.scenes().GetSceneByName("LevelB"), nullptr);
  // C comes from a template, so once it is active neither scene may remain: LevelA goes before B
  // starts and LevelB before C.
  EXPECT_EQ(manager.ActiveLevelData()->Id(), "C");
  EXPECT_FALSE(manager.IsBusy());
  EXPECT_EQ(log.Count(platform::LogType::Error), 0) << "no scene was unloaded twice";
}

TEST_F(SceneLevelTest, UnloadWaitsForALoadInProgress) {
  AddSceneLevel("LevelA");
  LM::LevelManager& manager = Manager();
  manager.LoadLevel(0, nullptr, nullptr, Note("finish A"));
  // Made while the scene is still loading. The journal must then show the load's finish before the
  // unload's callback, so the load is completed and not cut short.
  manager.Unload(0, Note("unloaded A"));
  StepUntil(*this, [&] { return Has("unloaded A"); });
  EXPECT_EQ(journal, (Strings{"finish A", "unloaded A"}));
  EXPECT_EQ(engine.scenes().GetSceneByName("LevelA"), nullptr);
  EXPECT_EQ(manager.ActiveLevelData()->Id(), "LevelA")
      << "unloading does not clear the active data";
  EXPECT_EQ(manager.ActiveLevel(), nullptr) << "but its level is gone";
}

}  // namespace
}  // namespace level_manager_test
