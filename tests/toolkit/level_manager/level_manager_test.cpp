// The level manager with template levels: loading within the call, automatic unloading, the
// request log and loaded list, lookups, and failures reported to the caller.
#include <gtest/gtest.h>

#include <stdexcept>

#include "level_manager_fixture.h"

namespace level_manager_test {
namespace {

using Strings = std::vector<std::string>;

// Follows two template loads in a row. Both complete before LoadLevel returns, so the journal can
// be checked without stepping the engine, and the progress callback is never called for them.
TEST_F(LevelManagerTest, TemplateLevelLoadsWithinTheCall) {
  AddTemplateLevel("A");
  AddTemplateLevel("B");
  LM::LevelManager& manager = Manager();
  // Starts at a value the list cannot have here, so the later check for 0 also proves that the
  // finish callback assigned it.
  size_t loadedAtFinish = 99;
  manager.LoadLevel(
      0, Note("start"), [this](float) { journal.push_back("progress"); },
      [&] {
        journal.push_back("finish");
        loadedAtFinish = manager.GetAllLoadedLevelData().size();
        // The active level and its data are already set and linked to each other when finish runs,
        // even though the loaded list is still empty.
        EXPECT_EQ(manager.ActiveLevel()->LevelData(), manager.ActiveLevelData());
      });
  EXPECT_EQ(journal, (Strings{"start", "finish"}));
  EXPECT_EQ(loadedAtFinish, 0u) << "the copy joins the loaded list after its finish callback";

  LM::Levels::Level* first = manager.ActiveLevel();
  ASSERT_NE(dynamic_cast<TestPrefabLevel*>(first), nullptr);
  EXPECT_EQ(first->transform().parent(), &manager.transform());
  EXPECT_EQ(manager.GetLoadedLevelDataAt(0), manager.ActiveLevelData());
  EXPECT_NE(manager.ActiveLevelData(), sequence.m_levelsData[0]) << "a copy, not the asset";
  EXPECT_EQ(manager.ActiveLevelData()->Id(), "A");
  EXPECT_EQ(sequence.m_levelsData[0]->Level(), nullptr) << "the authored asset is left alone";

  journal.clear();
  // The raw pointer must not be used once the frame ends. The handle can still be tested then,
  // because it turns false when the level is destroyed.
  platform::Handle<LM::Levels::Level> firstHandle(first);
  manager.LoadLevel(
      1, Note("start"), [this](float) { journal.push_back("progress"); }, Note("finish"), true);
  EXPECT_EQ(journal, (Strings{"start", "finish"}));
  // Destruction is only requested during the call, so the old level can still be read here, before
  // Step.
  EXPECT_TRUE(first->gameObject().destroyRequested());
  EXPECT_EQ(manager.ActiveLevelData()->Id(), "B");
  EXPECT_EQ(manager.ActiveLevel()->transform().parent(), &manager.transform());
  Step();
  EXPECT_FALSE(firstHandle) << "the old level is gone at the end of the frame";
  EXPECT_EQ(manager.GetLoadedLevelDataAt(0)->Level(), nullptr);
  EXPECT_EQ(manager.GetLoadedLevelDataAt(0)->Id(), "A") << "the list keeps unloaded copies";
}

// The parameter is the autoUnload argument, and Bool() runs the test with false and with true.
class FirstLoadTest : public LevelManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstLoadTest, NeverUnloadsWhateverAutoUnloadSays) {
  AddTemplateLevel("A");
  LM::LevelManager& manager = Manager();
  manager.LoadLevel(0, nullptr, nullptr, Note("finish"), GetParam());
  EXPECT_EQ(journal, Strings{"finish"});
  ASSERT_NE(manager.ActiveLevel(), nullptr);
  // With autoUnload true and no previous level, the manager must not pick the level it has just
  // loaded as the one to unload.
  EXPECT_FALSE(manager.ActiveLevel()->gameObject().destroyRequested());
}
INSTANTIATE_TEST_SUITE_P(AutoUnload, FirstLoadTest, ::testing::Bool());

TEST_F(LevelManagerTest, WithoutAutoUnloadThePreviousLevelStays) {
  AddTemplateLevel("A");
  AddTemplateLevel("B");
  LM::LevelManager& manager = Manager();
  manager.LoadLevel(0);
  LM::Levels::Level* first = manager.ActiveLevel();
  manager.LoadLevel(1, nullptr, nullptr, nullptr, false);
  // The step would carry out a requested destruction, so the two children counted below are levels
  // that really stayed.
  Step();
  EXPECT_FALSE(first->gameObject().destroyRequested());
  EXPECT_EQ(manager.ActiveLevelData()->Id(), "B");
  EXPECT_EQ(manager.transform().childCount(), 2);
}

// Two records grow side by side: LoadedLevelDataCount counts requests, and the loaded list holds
// one copy for each load that succeeded. Here every request succeeds, so both equal n + 1, and
// asking for index 1 twice adds two entries.
TEST_F(LevelManagerTest, RequestLogAndLoadedList) {
  AddTemplateLevel("A");
  AddTemplateLevel("B");
  LM::LevelManager& manager = Manager();
  const int32_t indices[] = {0, 1, 1, 5, 0};
  for (size_t n = 0; n < std::size(indices); ++n) {
    manager.LoadLevel(indices[n]);
    EXPECT_EQ(manager.LoadedLevelDataCount(), static_cast<int32_t>(n + 1));
    EXPECT_EQ(manager.GetAllLoadedLevelData().size(), n + 1);
  }
  // Entry 3 came from index 5. With two levels and reset index 0 that is (5 - 2) % 2 = 1, which is
  // B.
  EXPECT_EQ(manager.GetLoadedLevelDataAt(3)->Id(), "B");  // 5 loops over the two levels
  // The list has five entries, so 5 is the first position past its end.
  for (int32_t bad : {-1, 5, 100})
    EXPECT_THROW(manager.GetLoadedLevelDataAt(bad), std::out_of_range) << bad;
}

TEST_F(LevelManagerTest, UnloadAddressesTheEarliestCopyOfTheId) {
  AddTemplateLevel("A");
  LM::LevelManager& manager = Manager();
  // Automatic unloading is off for both loads, so two live copies share the id A and Unload has to
  // choose between them.
  manager.LoadLevel(0, nullptr, nullptr, nullptr, false);
  manager.LoadLevel(0, nullptr, nullptr, nullptr, false);
  LM::Levels::LevelData* earlier = manager.GetLoadedLevelDataAt(0);
  LM::Levels::LevelData* later = manager.GetLoadedLevelDataAt(1);
  ASSERT_EQ(earlier->Id(), later->Id());

  // The argument is a sequence index, not a position in the loaded list. It is turned into a level
  // id, and the first copy in the list with that id is unloaded.
  manager.Unload(0, Note("unloaded"));
  EXPECT_EQ(journal, Strings{"unloaded"});
  EXPECT_TRUE(earlier->Level()->gameObject().destroyRequested());
  EXPECT_FALSE(later->Level()->gameObject().destroyRequested());
  EXPECT_EQ(manager.ActiveLevelData(), later) << "unloading leaves the active level data alone";
  EXPECT_EQ(manager.GetAllLoadedLevelData().size(), 2u);

  // The earliest copy is already unloaded: reported, nothing unloaded, no callback.
  journal.clear();
  // No frame has passed since the first Unload, so the manager must recognise the copy as unloaded
  // before its object is actually gone. It also does not move on to the later copy.
  manager.Unload(0, Note("unloaded again"));
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(log.Contains(platform::LogType::Warning, "already unloaded"));
  EXPECT_FALSE(later->Level()->gameObject().destroyRequested());
}

TEST_F(LevelManagerTest, UnloadOfALevelNeverLoadedIsOutOfRange) {
  AddTemplateLevel("A");
  AddTemplateLevel("B");
  LM::LevelManager& manager = Manager();
  manager.LoadLevel(0);
  // Index 1 is valid in the sequence but no copy of B was loaded, while -1 is refused by the
  // sequence itself. Callers see the same exception for both.
  EXPECT_THROW(manager.Unload(1, Note("unloaded")), std::out_of_range);
  EXPECT_THROW(manager.Unload(-1, Note("unloaded")), std::out_of_range);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(manager.ActiveLevel()->gameObject().destroyRequested());
}

// A level unloaded by Unload is not unloaded again by the next automatic unload.
TEST_F(LevelManagerTest, AutoUnloadSkipsALevelAlreadyUnloaded) {
  AddTemplateLevel("A");
  AddTemplateLevel("B");
  LM::LevelManager& manager = Manager();
  manager.LoadLevel(0);
  manager.Unload(0);
  // Automatic unloading is on by default. A second attempt on A would log the "already unloaded"
  // warning, so a warning count of zero shows that it was skipped.
  manager.LoadLevel(1, Note("start"), nullptr, Note("finish"));
  EXPECT_EQ(journal, (Strings{"start", "finish"}));
  EXPECT_EQ(log.Count(platform::LogType::Warning), 0);
}

TEST_F(LevelManagerTest, TypedLookups) {
  AddTemplateLevel("A");
  LM::LevelManager& manager = Manager();
  // Before the first load, plain and typed lookups give null. After it, a typed lookup gives null
  // when the active object is of another type.
  EXPECT_EQ(manager.ActiveLevel(), nullptr);
  EXPECT_EQ(manager.GetActiveLevel<TestPrefabLevel>(), nullptr);
  EXPECT_EQ(manager.GetActiveLevelData<LM::Levels::Prefabs::PrefabLevelData>(), nullptr);
  manager.LoadLevel(0);
  EXPECT_NE(manager.GetActiveLevel<TestPrefabLevel>(), nullptr);
  EXPECT_EQ(manager.GetActiveLevel<OtherPrefabLevel>(), nullptr);
  EXPECT_NE(manager.GetActiveLevelData<LM::Levels::Prefabs::PrefabLevelData>(), nullptr);
  EXPECT_EQ(manager.GetActiveLevelData<LM::Levels::Scenes::SceneLevelData>(), nullptr);
  EXPECT_EQ(manager.LevelSequence(), &sequence);
  EXPECT_EQ(manager.GetLevelSequence(), &sequence);
}

TEST_F(LevelManagerTest, AnIndexTheSequenceRejectsGoesBackToTheCaller) {
  AddTemplateLevel("A");
  LM::LevelManager& manager = Manager();
  manager.LoadLevel(0);
  LM::Levels::Level* level = manager.ActiveLevel();
  // The order inside a request shows here: it is logged, start runs, the previous level is
  // unloaded, and only then is the sequence asked. The throw therefore leaves two requests but one
  // loaded copy, and the old level is not restored.
  EXPECT_THROW(manager.LoadLevel(-1, Note("start"), nullptr, Note("finish")), std::out_of_range);
  EXPECT_EQ(journal, Strings{"start"});
  EXPECT_TRUE(level->gameObject().destroyRequested()) << "the unload ran first";
  // The busy state must be cleared when the exception leaves. Otherwise the LoadLevel below would
  // only be queued and its finish would not run.
  EXPECT_FALSE(manager.IsBusy());
  EXPECT_EQ(manager.LoadedLevelDataCount(), 2);
  EXPECT_EQ(manager.GetAllLoadedLevelData().size(), 1u);
  manager.LoadLevel(0, nullptr, nullptr, Note("finish"));
  EXPECT_EQ(journal, (Strings{"start", "finish"}));
}

TEST_F(LevelManagerTest, WithoutASequenceNothingLoads) {
  AddTemplateLevel("A");
  LM::LevelManager& manager = Manager();
  // The sequence is removed after creation, so the error comes from the load itself. It stops
  // before the start callback, yet the request is still counted.
  manager.m_levelSequence = nullptr;
  manager.LoadLevel(0, Note("start"), nullptr, Note("finish"));
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(log.Contains(platform::LogType::Error, "m_levelSequence"));
  EXPECT_EQ(manager.LoadedLevelDataCount(), 1);
  EXPECT_EQ(manager.ActiveLevelData(), nullptr);
}

// A request made from a finish callback waits until the level that finished has joined the list.
TEST_F(LevelManagerTest, RequestFromAFinishCallbackRunsAfterTheCurrentOne) {
  AddTemplateLevel("A");
  AddTemplateLevel("B");
  LM::LevelManager& manager = Manager();
  manager.LoadLevel(0, Note("start 0"), nullptr, [&] {
    journal.push_back("finish 0");
    // The manager is still busy with level 0, so this call only queues the request and returns.
    // The queue is worked off before the outer LoadLevel returns, which is why both levels are
    // complete below.
    manager.LoadLevel(1, Note("start 1"), nullptr, Note("finish 1"));
    journal.push_back("asked for 1");
    EXPECT_EQ(manager.PendingRequestCount(), 1);
  });
  EXPECT_EQ(journal, (Strings{"start 0", "finish 0", "asked for 1", "start 1", "finish 1"}));
  EXPECT_EQ(manager.GetAllLoadedLevelData().size(), 2u);
  EXPECT_EQ(manager.GetLoadedLevelDataAt(0)->Id(), "A");
  EXPECT_EQ(manager.ActiveLevelData()->Id(), "B");
  EXPECT_FALSE(manager.IsBusy());
}

TEST_F(LevelManagerTest, ASequenceOutsideItsLimitsIsReportedWhenTheManagerIsCreated) {
  // An empty list is outside the sequence's limits. Calling Manager() is enough to log the error,
  // because activation runs the check without any load.
  sequence.m_levelsData.clear();
  Manager();
  EXPECT_TRUE(log.Contains(platform::LogType::Error, "m_levelsData"));
}

}  // namespace
}  // namespace level_manager_test
