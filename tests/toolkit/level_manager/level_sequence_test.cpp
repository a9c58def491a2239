// The three level orders: which authored level each index plays, the step order's seeded shuffles
// and cache, and the refusal of sequence data outside the orders' limits when the asset is read.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/json_io.h"
#include "platform/content/asset_database.h"
#include "toolkit/level_manager/level_sequence_by_loop.h"
#include "toolkit/level_manager/level_sequence_by_loop_and_hub.h"
#include "toolkit/level_manager/level_sequence_by_loop_and_step.h"
#include "toolkit/level_manager/prefab_level_data.h"

namespace {

using VantoraTools::LevelManager::Levels::LevelData;
using VantoraTools::LevelManager::Levels::LevelSequences::LevelSequenceByLoop;
using VantoraTools::LevelManager::Levels::LevelSequences::LevelSequenceByLoopAndHub;
using VantoraTools::LevelManager::Levels::LevelSequences::LevelSequenceByLoopAndStep;
using VantoraTools::LevelManager::Levels::Prefabs::PrefabLevelData;

// The ends of the 32-bit range serve both as indices and as seeds, since that is where the loop
// arithmetic and the seed addition could overflow.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Level data named by their ids, made in code.
class Levels {
 public:
  // Makes an entry the first time an id is asked for and returns the same pointer afterwards, so
  // tests may compare pointers as well as ids. The vector may move its unique_ptrs when it grows,
  // but the objects stay where they are, so pointers given out earlier remain valid while this
  // Levels lives.
  LevelData* operator[](const std::string& id) {
    for (auto& l : levels_)
      if (l->Id() == id) return l.get();
    auto made = std::make_unique<Named>(id);
    levels_.push_back(std::move(made));
    return levels_.back().get();
  }
  std::vector<LevelData*> List(const std::vector<std::string>& ids) {
    std::vector<LevelData*> out;
    for (const auto& id : ids) out.push_back((*this)[id]);
    return out;
  }
  // The ids are "0" to count - 1, so an entry's id is also its position in the list and an
  // expected id reads as a position.
  std::vector<LevelData*> Numbered(int count) {
    std::vector<LevelData*> out;
    for (int i = 0; i < count; ++i) out.push_back((*this)[std::to_string(i)]);
    return out;
  }

 private:
  struct Named : PrefabLevelData {
    // Only the id is set, with no template behind it: these entries are for checking order and
    // identity, not for loading a level.
    explicit Named(std::string id) { m_id = std::move(id); }
  };
  std::vector<std::unique_ptr<LevelData>> levels_;
};

struct IndexCase {
  int32_t index;
  std::string expected;
};

// ----- LevelSequenceByLoop ---------------------------------------------------------------

TEST(LevelSequenceByLoopTest, PlaysTheListThenLoopsFromTheResetIndex) {
  // Declared before the sequences that point into it, so the level data is destroyed after them.
  Levels levels;
  struct Case {
    int count;
    int32_t reset;
    std::vector<IndexCase> indices;
  };
  const Case cases[] = {
      // Ten levels, reset index 3: the first three are played once.
      {10, 3, {{0, "0"}, {9, "9"}, {10, "3"}, {16, "9"}, {17, "3"}, {23, "9"}, {24, "3"}}},
      // Reset index 0 repeats the whole list; n - 1 only the last level.
      {4, 0, {{3, "3"}, {4, "0"}, {7, "3"}, {8, "0"}}},
      {4, 3, {{3, "3"}, {4, "3"}, {5, "3"}, {kMax, "3"}}},
      {1, 0, {{0, "0"}, {1, "0"}, {kMax, "0"}}},
  };
  // Past the end, the expected position is reset + (index - count) % (count - reset). With ten
  // levels and reset 3 the loop spans seven entries: index 16 gives 3 + 6 % 7 = 9, and index 17
  // gives 3 + 7 % 7 = 3. With four levels and reset 3 the span is one, so even kMax gives 3.
  for (const Case& c : cases) {
    LevelSequenceByLoop sequence;
    sequence.m_levelsData = levels.Numbered(c.count);
    sequence.m_resetIndex = c.reset;
    EXPECT_EQ(sequence.NbLevels(), c.count);
    for (const IndexCase& i : c.indices)
      EXPECT_EQ(sequence.GetLevel(i.index)->Id(), i.expected)
          << c.count << " levels, reset " << c.reset << ", index " << i.index;
  }
}

// The plain loop gives negative indices no meaning, unlike the hub order below, so they must throw
// rather than pass through the remainder to some entry.
TEST(LevelSequenceByLoopTest, NegativeIndexIsOutOfRange) {
  Levels levels;
  LevelSequenceByLoop sequence;
  sequence.m_levelsData = levels.Numbered(3);
  for (int32_t index : {-1, -100, kMin}) EXPECT_THROW(sequence.GetLevel(index), std::out_of_range);
}

// ----- LevelSequenceByLoopAndHub ---------------------------------------------------------

TEST(LevelSequenceByLoopAndHubTest, NegativeIndicesGiveTheHub) {
  Levels levels;
  LevelSequenceByLoopAndHub sequence;
  // The hub is held apart from the list and takes up none of its positions: index 0 is still the
  // first entry, and the loop counts the five listed levels only. Index 12 therefore gives (12 -
  // 5) % 5 = 2.
  sequence.m_hubData = levels["H"];
  sequence.m_levelsData = levels.Numbered(5);
  sequence.m_resetIndex = 0;
  const IndexCase cases[] = {{-1, "H"}, {-7, "H"}, {kMin, "H"}, {0, "0"},
                             {4, "4"},  {5, "0"},  {12, "2"}};
  for (const IndexCase& c : cases)
    EXPECT_EQ(sequence.GetLevel(c.index)->Id(), c.expected) << "index " << c.index;
}

// ----- LevelSequenceByLoopAndStep --------------------------------------------------------

// The worked example: seed 5; loop 0 from 0 with steps [A, B, C, D] and [E, F]; loop 1 from 10
// with one step [G, H, I].
class StepSequenceTest : public ::testing::Test {
 protected:
  StepSequenceTest() {
    sequence.m_seed = 5;
    // Loops are listed by rising m_levelMin. An index belongs to the last loop whose minimum it
    // has reached, so here 0 to 9 fall in the first loop and everything from 10 on in the second.
    sequence.m_loops = {Loop(0, {{"A", "B", "C", "D"}, {"E", "F"}}), Loop(10, {{"G", "H", "I"}})};
  }
  // Builds a loop from pools of ids, one step per inner list. It draws on the fixture's levels, so
  // an id used in several pools is the same object in each.
  LevelSequenceByLoopAndStep::Loop Loop(int32_t levelMin,
                                        const std::vector<std::vector<std::string>>& steps) {
    LevelSequenceByLoopAndStep::Loop loop;
    loop.m_levelMin = levelMin;
    for (const auto& pool : steps) loop.m_steps.push_back({levels.List(pool)});
    return loop;
  }
  std::vector<std::string> Ids(const std::vector<LevelData*>& list) {
    std::vector<std::string> out;
    for (LevelData* l : list) out.push_back(l->Id());
    return out;
  }

  Levels levels;
  LevelSequenceByLoopAndStep sequence;
};

TEST_F(StepSequenceTest, ShuffleOrderedFollowsTheFirstDraw) {
  struct Case {
    std::vector<std::string> pool;
    int32_t seed;
    std::vector<std::string> expected;
  };
  // Seeds 5, 6 and 9 with these pools come back in the worked example below, where the index picks
  // a position in the shuffled order.
  const Case cases[] = {
      {{"A", "B", "C", "D"}, 5, {"A", "D", "B", "C"}},
      {{"A", "B", "C", "D"}, 6, {"A", "B", "D", "C"}},
      {{"G", "H", "I"}, 9, {"G", "H", "I"}},
      {{"A", "B"}, 5, {"A", "B"}},  // two elements never change places
      {{"A"}, 42, {"A"}},
      {{}, 3, {}},
  };
  for (const Case& c : cases) {
    const std::vector<LevelData*> pool = levels.List(c.pool);
    EXPECT_EQ(Ids(LevelSequenceByLoopAndStep::ShuffleOrdered(pool, c.seed)), c.expected)
        << "seed " << c.seed;
    // Pools are shuffled again for each seed. Were the authored list reordered, an answer would
    // depend on which indices had been asked before.
    EXPECT_EQ(Ids(pool), c.pool) << "the list itself is left alone";
  }
}

TEST_F(StepSequenceTest, AnswersTheWorkedExample) {
  // The offset into the loop picks the step, but the full index picks the seed and the position:
  // with a pool of n, the seed is m_seed + index / n and the position index % n. Index 6 has
  // offset 6 % 2 = 0, so pool ABCD; seed 5 + 6 / 4 = 6 orders it A, B, D, C, and position 2 is D.
  // Index 12 is in the loop from 10; seed 5 + 12 / 3 = 9 leaves G, H, I, and position 0 is G. Odd
  // indices below 10 land on position 1 of E, F, hence F each time.
  const IndexCase cases[] = {{0, "A"}, {1, "F"}, {2, "B"},  {3, "F"},
                             {6, "D"}, {8, "A"}, {12, "G"}, {13, "H"}};
  for (const IndexCase& c : cases)
    EXPECT_EQ(sequence.GetLevel(c.index)->Id(), c.expected) << "index " << c.index;
}

TEST_F(StepSequenceTest, RepeatedIndexComesFromTheCache) {
  // This first call computes the answer and stores it under index 6; the checks below depend on it
  // coming before the pool is changed.
  LevelData* first = sequence.GetLevel(6);
  ASSERT_EQ(sequence.CachedLevels().count(6), 1u);
  // Changing the authored pools shows that the second answer is not computed again.
  sequence.m_loops[0].m_steps[0].m_levels = levels.List({"X", "Y", "Z", "W"});
  EXPECT_EQ(sequence.GetLevel(6), first);
  EXPECT_EQ(sequence.CachedLevel(), first);
  // Index 2 still uses seed 5 + 2 / 4 = 5, which orders the new pool X, W, Y, Z, so position 2 is
  // Y.
  EXPECT_EQ(sequence.GetLevel(2)->Id(), "Y") << "an index not yet cached is computed afresh";
}

TEST_F(StepSequenceTest, IndexBelowTheFirstLoopIsCachedUnderTheRaisedIndexOnly) {
  sequence.m_loops[0].m_levelMin = 0;
  // An index below the first loop's minimum is raised into its first round of steps, keeping its
  // step. -3 is odd and the loop has two steps, so it becomes 0 + 1 = 1 and gives F, as index 1
  // does.
  EXPECT_EQ(sequence.GetLevel(-3)->Id(), "F");
  EXPECT_EQ(sequence.CachedLevels().count(-3), 0u);
  ASSERT_EQ(sequence.CachedLevels().count(1), 1u);
  EXPECT_EQ(sequence.CachedLevels().at(1)->Id(), "F");
  EXPECT_EQ(sequence.CachedLevel()->Id(), "F");
  // An even distance lands on step 0, so the smallest integer is raised to index 0.
  EXPECT_EQ(sequence.GetLevel(kMin)->Id(), sequence.GetLevel(0)->Id()) << "kMin is even";
}

// A raised index that a later loop also covers keeps the first loop's answer in the cache.
TEST_F(StepSequenceTest, CachedFirstLoopAnswerWinsOverALaterLoop) {
  sequence.m_loops = {Loop(5, {{"A"}, {"B"}}), Loop(6, {{"C"}})};
  EXPECT_EQ(sequence.GetLevel(2)->Id(), "B");  // raised to 6 (5 + step 1)
  EXPECT_EQ(sequence.GetLevel(6)->Id(), "B");
  // Index 8 has no cached answer, so it is looked up in the loops and falls to the later one,
  // which starts at 6.
  EXPECT_EQ(sequence.GetLevel(8)->Id(), "C");

  // A new sequence has an empty cache, which is the only difference that matters here: the seed is
  // not copied, but pools of one level give the same answer for any seed.
  LevelSequenceByLoopAndStep fresh;
  fresh.m_loops = sequence.m_loops;
  EXPECT_EQ(fresh.GetLevel(6)->Id(), "C") << "asked directly, index 6 belongs to loop 1";
}

TEST_F(StepSequenceTest, WithoutLoopsEveryIndexGivesTheDefaultAndNothingIsCached) {
  LevelSequenceByLoopAndStep empty;
  empty.m_defaultlevel = levels["default"];
  // With no loop to search there is no pool size to divide by and no minimum to raise to, so even
  // the extreme indices go straight to the default.
  for (int32_t index : {0, 7, -4, kMax, kMin}) EXPECT_EQ(empty.GetLevel(index)->Id(), "default");
  EXPECT_TRUE(empty.CachedLevels().empty());
}

TEST_F(StepSequenceTest, SmallPools) {
  sequence.m_loops = {Loop(0, {{"solo"}})};
  // With one level, index % 1 is 0 for every index, whatever the seed.
  for (int32_t index : {0, 1, 2, 99}) EXPECT_EQ(sequence.GetLevel(index)->Id(), "solo");

  LevelSequenceByLoopAndStep pair;
  pair.m_seed = 11;
  pair.m_loops = {Loop(0, {{"even", "odd"}})};
  // The seed changes every two indices (11 + index / 2), yet a pair keeps its order under any
  // seed, so the position index % 2 alone decides.
  for (int32_t index = 0; index < 12; ++index)
    EXPECT_EQ(pair.GetLevel(index)->Id(), index % 2 == 0 ? "even" : "odd") << "index " << index;
}

// m_seed + index / n wraps in 32 bits (the sanitizer build would report signed overflow), and
// seeds 0, 2147483647 and the smallest integer share their first draw.
TEST_F(StepSequenceTest, SeedsWrap) {
  const std::vector<LevelData*> pool = levels.List({"A", "B", "C", "D", "E"});
  // Only the order is compared, and the shuffle takes no more than the first draws, on which these
  // three seeds agree.
  const auto atZero = Ids(LevelSequenceByLoopAndStep::ShuffleOrdered(pool, 0));
  EXPECT_EQ(Ids(LevelSequenceByLoopAndStep::ShuffleOrdered(pool, kMax)), atZero);
  EXPECT_EQ(Ids(LevelSequenceByLoopAndStep::ShuffleOrdered(pool, kMin)), atZero);

  LevelSequenceByLoopAndStep wrapping;
  wrapping.m_seed = kMax;
  wrapping.m_loops = {Loop(0, {{"A", "B", "C", "D", "E"}})};
  // Index 6: seed kMax + 1 wraps to kMin, position 1.
  EXPECT_EQ(wrapping.GetLevel(6)->Id(),
            Ids(LevelSequenceByLoopAndStep::ShuffleOrdered(pool, kMin))[1]);
  // Here index / n is 2147483647 / 5 = 429496729, so adding it to a seed of kMax wraps far past
  // the limit, not just by one.
  EXPECT_NO_THROW(wrapping.GetLevel(kMax));
}

TEST_F(StepSequenceTest, IndexLandingBeforeAPoolIsOutOfRange) {
  // The minimum of -10 lies below -4, so the index is inside the loop and is not raised. C++
  // division rounds toward zero, which makes the position -4 % 3 = -1, before the start of the
  // pool.
  sequence.m_loops = {Loop(-10, {{"A", "B", "C"}})};
  EXPECT_THROW(sequence.GetLevel(-4), std::out_of_range);  // -4 % 3 is negative
}

// ----- Limits, checked when the asset is read --------------------------------------------

class SequenceLimitsTest : public ::testing::Test {
 protected:
  SequenceLimitsTest() {
    // The process id and test name give each test its own folder, so parallel runs do not share
    // files. Whatever an earlier run left under the same name is removed before anything is
    // written.
    root = std::filesystem::temp_directory_path() /
           ("throng_sequences_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    Write("levels/Track", R"({"components": [{"type": "Tests.LevelManager.TestPrefabLevel"}]})");
    for (const char* id : {"A", "B", "C"})
      Write(std::string("levels/") + id,
            R"({"type": "VantoraTools.LevelManager.Levels.Prefabs.PrefabLevelData",
                "fields": {"m_levelRef": {"template": "levels/Track"}, "m_id": ")" +
                std::string(id) + R"("}})");
  }
  ~SequenceLimitsTest() override {
    // ForFolder returns a reference to a database that this fixture does not own, so what it
    // loaded from the folder is cleared here, before the files are deleted.
    platform::AssetDatabase::ForFolder(root).Clear();
    std::filesystem::remove_all(root);
  }
  // Takes an asset path without its extension, as the references in the JSON do. The temporary
  // stream closes at the end of its statement, so the text is on disk before a load can follow.
  void Write(const std::string& path, const std::string& text) {
    const auto file = root / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  // The message of the refusal, or "" when the asset loads.
  std::string Refusal(const std::string& type, const std::string& fields) {
    // The counter is static and goes up with each call, so every load reads a file of its own and
    // not an asset already loaded under the same path.
    static int counter = 0;
    const std::string path = "sequences/Sequence" + std::to_string(++counter);
    // `type` is the bare class name and `fields` a complete JSON object: "LevelSequenceByLoop" and
    // "{}" give a file with the full type name and no field set.
    Write(path, R"({"type": "VantoraTools.LevelManager.Levels.LevelSequences.)" + type +
                    R"(", "fields": )" + fields + "}");
    try {
      platform::AssetDatabase::ForFolder(root).Load(path);
      return "";
    } catch (const platform::ContentError& e) {
      return e.what();
    }
  }
  std::filesystem::path root;
};

TEST_F(SequenceLimitsTest, DataOutsideTheLimitsIsRefusedNamingAssetAndField) {
  struct Case {
    std::string type;
    std::string fields;
    std::string field;  // expected in the message
  };
  const std::string a = R"({"asset": "levels/A"})";
  const std::string b = R"({"asset": "levels/B"})";
  // A reset index must be at least 0 and below the number of levels, so 1 is refused with one
  // level and 2 with two. Fields are checked in file order, and the message names the one whose
  // arrival completes the bad pair. For nested lists it gives the whole path with positions, as in
  // m_loops[1].m_steps[0].m_levels.
  const Case cases[] = {
      {"LevelSequenceByLoop", R"({"m_levelsData": []})", "m_levelsData"},
      {"LevelSequenceByLoop", R"({"m_levelsData": [)" + a + "], \"m_resetIndex\": 1}",
       "m_resetIndex"},
      {"LevelSequenceByLoop", R"({"m_levelsData": [)" + a + "], \"m_resetIndex\": -1}",
       "m_resetIndex"},
      // The reset index read first is compared once the list arrives.
      {"LevelSequenceByLoop", R"({"m_resetIndex": 2, "m_levelsData": [)" + a + "," + b + "]}",
       "m_levelsData"},
      {"LevelSequenceByLoop", R"({"m_levelsData": [)" + a + ", null]}", "m_levelsData"},
      {"LevelSequenceByLoopAndHub", R"({"m_hubData": null})", "m_hubData"},
      {"LevelSequenceByLoopAndHub", R"({"m_hubData": )" + a + R"(, "m_levelsData": []})",
       "m_levelsData"},
      {"LevelSequenceByLoopAndHub",
       R"({"m_hubData": )" + a + R"(, "m_levelsData": [)" + b + "], \"m_resetIndex\": 1}",
       "m_resetIndex"},
      {"LevelSequenceByLoopAndStep", R"({"m_loops": [{"m_levelMin": 0}]})", "m_loops[0].m_steps"},
      {"LevelSequenceByLoopAndStep",
       R"({"m_loops": [{"m_steps": [{"m_levels": [)" + a + R"(]}]}, {"m_steps": [{}]}]})",
       "m_loops[1].m_steps[0].m_levels"},
      {"LevelSequenceByLoopAndStep", R"({"m_loops": [{"m_steps": [{"m_levels": [null]}]}]})",
       "m_loops[0].m_steps[0].m_levels"},
  };
  for (const Case& c : cases) {
    const std::string message = Refusal(c.type, c.fields);
    EXPECT_NE(message.find("Sequence"), std::string::npos) << c.fields << ": " << message;
    EXPECT_NE(message.find(c.field), std::string::npos) << c.fields << ": " << message;
  }
}

TEST_F(SequenceLimitsTest, DataWithinTheLimitsLoads) {
  const std::string a = R"({"asset": "levels/A"})";
  const std::string b = R"({"asset": "levels/B"})";
  // The reset index again comes before its list, but 1 is below the two levels that follow, so
  // holding the comparison back must not refuse it.
  EXPECT_EQ(Refusal("LevelSequenceByLoop",
                    R"({"m_resetIndex": 1, "m_levelsData": [)" + a + "," + b + "]}"),
            "");
  EXPECT_EQ(Refusal("LevelSequenceByLoopAndStep",
                    R"({"m_seed": 3, "m_loops": [{"m_levelMin": 0, "m_steps": [{"m_levels": [)" +
                        a + "," + b + "]}]}]}"),
            "");
  // A default level without loops is complete data: every index then gives that default.
  EXPECT_EQ(Refusal("LevelSequenceByLoopAndStep", R"({"m_defaultlevel": )" + a + "}"), "");
}

// Left out of the file, a list is empty: the sequence then names the field instead of dividing
// by zero when asked.
TEST_F(SequenceLimitsTest, FieldsLeftOutAreReportedWhenAsked) {
  // Read-time checks run on fields that are present, so an asset with none of them loads, and the
  // empty list shows only when the sequence is used.
  ASSERT_EQ(Refusal("LevelSequenceByLoop", "{}"), "");
  auto& db = platform::AssetDatabase::ForFolder(root);
  Write("sequences/Empty",
        R"({"type": "VantoraTools.LevelManager.Levels.LevelSequences.LevelSequenceByLoop"})");
  auto* sequence = db.Find<LevelSequenceByLoop>("sequences/Empty");
  ASSERT_NE(sequence, nullptr);
  // The fault text names the asset as well as the field, so a content author can find the file
  // from the message alone.
  EXPECT_NE(sequence->LimitsFault().find("sequences/Empty"), std::string::npos);
  EXPECT_NE(sequence->LimitsFault().find("m_levelsData"), std::string::npos);
  try {
    sequence->GetLevel(0);
    // Reached only if GetLevel returns. The call is caught by hand instead of with EXPECT_THROW
    // because the message has to be read too.
    ADD_FAILURE() << "expected a refusal";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("m_levelsData"), std::string::npos);
  }
  // Made in code with nothing set, so there is neither a loop to search nor a default to fall back
  // on, and the call must throw rather than return null.
  LevelSequenceByLoopAndStep step;
  EXPECT_THROW(step.GetLevel(0), std::out_of_range) << "no loops and no default level";
}

}  // namespace
