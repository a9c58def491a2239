// The built-in player's lane choice on small levels: the gate giving the higher (or, for the worst
// player, the lower) head count, a free lane beside a lone gate, the weakest or strongest block,
// idle characters only when there is time to swing back, and the gate arithmetic it predicts.
#include "game/autoplay/autoplay_route.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/crowd_scene.h"
#include "game/track/block.h"
#include "game/track/block_row.h"

namespace crowd_test {
namespace {

// Checks the route chooser from its parts up to whole decisions. The first tests call the pure
// helpers: the predicted head count behind a gate, the mode names, and the cutting of the track
// into lanes, compared with a plain search. The later ones load a small level, set the size of the
// crowd where it matters and ask ChooseRoute for a target, judging its x and the text that says
// what was chosen. Only the test of a held block plays the game; the others decide from the loaded
// level as it stands.
TEST(AutoplayRouteArithmetic, PredictsTheCrowdsHeadCountAfterEachGate) {
  struct Case {
    Portal::PortalTypes type;
    int value, before, after;
  };
  // Divisions round to the nearest whole number and halves go to the even one: 5 / 2 = 2.5 gives
  // 2, 7 / 2 = 3.5 gives 4, 3 / 2 = 1.5 gives 2, and 8 / 3 gives 3. The result never drops below
  // one: 4 - 10 and 1 / 2 both end at 1. Truncating or rounding halves up would fail here.
  const Case cases[] = {
      {Portal::PortalTypes::Addition, 5, 3, 8},
      {Portal::PortalTypes::Multiplication, 2, 3, 6},
      {Portal::PortalTypes::Multiplication, 3, 3, 9},
      {Portal::PortalTypes::Substraction, 10, 4, 1},
      {Portal::PortalTypes::Division, 2, 5, 2},
      {Portal::PortalTypes::Division, 2, 7, 4},
      {Portal::PortalTypes::Division, 2, 3, 2},
      {Portal::PortalTypes::Division, 2, 1, 1},
      {Portal::PortalTypes::Division, 3, 8, 3},
      {Portal::PortalTypes::Substraction, 3, 10, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Portal::LabelFor(c.type, c.value) + " at " + std::to_string(c.before));
    EXPECT_EQ(HeadCountAfterGate(static_cast<int>(c.type), c.value, c.before), c.after);
  }
}

TEST(AutoplayRouteArithmetic, ModesHaveNames) {
  // Starts at the opposite of the first name parsed, so a parser that returned true without
  // setting the mode would be caught.
  AutoplayMode mode = AutoplayMode::Best;
  EXPECT_TRUE(ParseAutoplayMode("worst", mode));
  EXPECT_EQ(mode, AutoplayMode::Worst);
  EXPECT_TRUE(ParseAutoplayMode("best", mode));
  EXPECT_EQ(mode, AutoplayMode::Best);
  EXPECT_FALSE(ParseAutoplayMode("random", mode));
  EXPECT_STREQ(AutoplayModeName(AutoplayMode::Worst), "worst");
}

// The lanes cut from the points where spans start and stop being touched must be the lanes a
// search trying every step finds (the float x of each step, the runs, the spans touched).
TEST(AutoplayRouteLanes, CutAtTheSpansEdgesAsAStepByStepSearchFindsThem) {
  // The reference search: walks x across the track in steps of 0.05 and joins neighbouring steps
  // that touch the same thing into one lane. It is slow but plain, which makes it a fair judge of
  // FindLanes.
  auto stepByStep = [](const std::vector<LaneSpan>& spans, float limit, float half) {
    std::vector<Lane> lanes;
    // -2 equals no value that touched can have when compared, so the first usable step opens a new
    // lane.
    long previous = -2;
    // x is built up by repeated addition and collects rounding error; the extra 1e-4 keeps the
    // last step at the limit from being lost.
    for (float x = -limit; x <= limit + 1e-4f; x += 0.05f) {
      // -1 means nothing touched, 0 and up the index of the only span touched, -3 two or more.
      // Once at -3 it stays there, since only -1 can turn into an index.
      long touched = -1;
      for (size_t i = 0; i < spans.size(); ++i)
        if (x + half >= spans[i].minX && x - half <= spans[i].maxX)
          touched = touched == -1 ? static_cast<long>(i) : -3;
      if (touched == -3) {
        // A step touching several spans belongs to no lane and also ends the current one, so the
        // same span on the far side of an overlap starts a lane of its own.
        previous = -2;
      } else if (touched == previous) {
        lanes.back().to = x;
      } else {
        lanes.push_back({x, x, touched});
        previous = touched;
      }
    }
    return lanes;
  };
  struct Case {
    const char* name;
    std::vector<LaneSpan> spans;
    float limit, half;
  };
  // Touching includes the edges, widened by half. For the pair with a gap, spans end at -0.4 and
  // 0.4 and half is 0.3, so only x between about -0.1 and 0.1 is free. Where the pair meets at 0,
  // x from -0.3 to 0.3 touches both and yields no lane. In the case of edges on the tried x, the
  // changes fall on multiples of 0.05, where float rounding decides. A limit of -1 allows no step
  // and gives no lanes.
  const Case cases[] = {
      {"nothing", {}, 4.5f, 0.3f},
      {"a gate pair with a gap", {{-5.0f, -0.4f}, {0.4f, 5.0f}}, 4.5f, 0.3f},
      {"a pair that meets: no free lane", {{-5.0f, 0.0f}, {0.0f, 5.0f}}, 4.5f, 0.3f},
      {"a lone gate on the left", {{-5.0f, -0.9f}}, 4.5f, 0.25f},
      {"edges on the tried x", {{-1.05f, -0.15f}, {0.2f, 1.0f}}, 3.0f, 0.25f},
      {"a row of five blocks",
       {{-4, -2.2f}, {-2, -0.2f}, {0, 1.8f}, {2, 3.8f}, {4, 5.8f}},
       4.0f,
       0.35f},
      {"overlapping spans", {{-2, 1}, {-1, 2}, {0.5f, 0.6f}}, 4.0f, 0.1f},
      {"a span past the limit", {{7, 9}}, 4.0f, 0.3f},
      {"a span wider than the track", {{-9, 9}}, 4.0f, 0.3f},
      {"no width", {{-1, -1}, {1, 1}}, 2.0f, 0.0f},
      {"a span of no width on the first x", {{-2, -2}}, 2.0f, 0.0f},
      {"a span of no width on the last x", {{1.5f, 1.5f}}, 1.5f, 0.0f},
      {"no room to try", {{-1, 1}}, -1.0f, 0.3f},
  };
  // Shared by the cases on purpose: lanes left over from the one before would show up in the size
  // check.
  std::vector<Lane> lanes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FindLanes(c.spans, c.limit, c.half, lanes);
    const std::vector<Lane> expected = stepByStep(c.spans, c.limit, c.half);
    ASSERT_EQ(lanes.size(), expected.size());
    for (size_t i = 0; i < lanes.size(); ++i) {
      // Exact float equality is meant. The ends must be the same accumulated x values that the
      // search reaches, not merely close ones.
      EXPECT_EQ(lanes[i].from, expected[i].from) << "lane " << i;
      EXPECT_EQ(lanes[i].to, expected[i].to) << "lane " << i;
      EXPECT_EQ(lanes[i].span, expected[i].span) << "lane " << i;
    }
  }
}

// A gate pair (or a lone gate) 20 units ahead of a crowd of a given head count.
struct GateCase {
  // Also becomes the test's name, so it must be unique and hold only characters gtest accepts in a
  // name.
  const char* name;
  const char* leftType;
  int leftValue;
  const char* rightType;  // nullptr: no gate on the right
  int rightValue;
  int headCount;
  AutoplayMode mode;
  int side;  // -1 left lane, +1 right lane
};

// Joins the level-loading fixture with a GateCase parameter, so each case gets a fresh scene.
class AutoplayGateChoiceTest : public CrowdSceneTest,
                               public ::testing::WithParamInterface<GateCase> {};

TEST_P(AutoplayGateChoiceTest, SteersToTheLaneOfTheChosenOutcome) {
  const GateCase& c = GetParam();
  std::string gates = GateAt(20, c.leftType, c.leftValue, "Left", -3.1f);
  if (c.rightType) gates += ", " + GateAt(20, c.rightType, c.rightValue, "Right", 3.1f);
  Load(gates);
  SetHeadCount(c.headCount);
  const RouteTarget target = ChooseRoute(*crowd, *game->loadedLevel(), c.mode);
  ASSERT_TRUE(target.found);
  // Multiplying by side folds both directions into one check: side -1 with x = -3 gives 3. More
  // than 1 unit off the centre counts as a clear choice of lane.
  EXPECT_GT(c.side * target.x, 1.0f) << target.what << " at x " << target.x;
  // The lane's middle keeps the leader clear of the other lane.
  EXPECT_LT(std::abs(target.x), crowd->xMovementLimit);
}

// The head count tips the choice. At 3, +5 gives 8 and X2 gives 6; at 10 they give 15 and 20.
// Halving 4 leaves 2 against 1 for -3, while halving 10 leaves 5 against 7. The worst player takes
// the lower number of the same pairs. Beside a lone -5, a crowd of 6 keeps 6 in the free lane and
// 1 through the gate; a lone X3 turns 2 into 6.
INSTANTIATE_TEST_SUITE_P(
    Gates, AutoplayGateChoiceTest,
    ::testing::Values(GateCase{"AdditionBeatsDoublingAtThree", "Addition", 5, "Multiplication", 2,
                               3, AutoplayMode::Best, -1},
                      GateCase{"DoublingBeatsAdditionAtTen", "Addition", 5, "Multiplication", 2, 10,
                               AutoplayMode::Best, +1},
                      GateCase{"HalvingCostsLessAtFour", "Division", 2, "Substraction", 3, 4,
                               AutoplayMode::Best, -1},
                      GateCase{"SubtractionCostsLessAtTen", "Division", 2, "Substraction", 3, 10,
                               AutoplayMode::Best, +1},
                      GateCase{"WorstTakesDoublingAtThree", "Addition", 5, "Multiplication", 2, 3,
                               AutoplayMode::Worst, +1},
                      GateCase{"WorstTakesHalvingAtTen", "Division", 2, "Substraction", 3, 10,
                               AutoplayMode::Worst, -1},
                      GateCase{"BestPassesBesideALoneLoss", "Substraction", 5, nullptr, 0, 6,
                               AutoplayMode::Best, +1},
                      GateCase{"WorstWalksIntoALoneLoss", "Substraction", 5, nullptr, 0, 6,
                               AutoplayMode::Worst, -1},
                      GateCase{"BestWalksIntoALoneGain", "Multiplication", 3, nullptr, 0, 2,
                               AutoplayMode::Best, -1}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

class AutoplayRouteTest : public CrowdSceneTest {
 protected:
  // The x of the block of a row with the given hit points.
  float BlockX(const std::string& pRow, int pHP) {
    // Returns the first match, so a row searched this way should have distinct hit points. Empty
    // handles are skipped.
    for (const auto& handle : InLevel<BlockRow>(pRow)->blocks())
      if (handle && handle->hp() == pHP) return handle->transform().position().x;
    // ASSERT cannot be used in a function that returns a value, so the failure is recorded and 0
    // returned to let the test finish.
    ADD_FAILURE() << "no block of " << pHP << " hit points";
    return 0;
  }
  // Builds the scene entry for a block row. pHitPoints is pasted into a JSON array as it stands,
  // so it must be a comma-separated list such as "12, 4", with pCount entries to give each block
  // its own value.
  static std::string Row(float pZ, const std::string& pHitPoints, int pCount) {
    return R"({"template": "templates/blocks/BlockRow", "name": "Row", "position": [0, 0, )" +
           std::to_string(pZ) +
           R"(], "overrides": [{"path": "", "component": "BlockRow", "fields": {"blocksCount": )" +
           std::to_string(pCount) + R"(, "blocksHP": [)" + pHitPoints +
           R"(], "defaultBlockHP": 30}}]})";
  }
  static std::string Idle(float pX, float pZ) {
    return R"({"template": "templates/characters/IdleCharacter", "name": "Idle", "position": [)" +
           std::to_string(pX) + ", 0, " + std::to_string(pZ) + "]}";
  }
};

TEST_F(AutoplayRouteTest, TheWeakestBlockForTheBestAndTheStrongestForTheWorst) {
  Load(Row(20, "12, 4, 30, 9", 4));
  SetHeadCount(8);
  const RouteTarget best = ChooseRoute(*crowd, *game->loadedLevel(), AutoplayMode::Best);
  const RouteTarget worst = ChooseRoute(*crowd, *game->loadedLevel(), AutoplayMode::Worst);
  // On the block, with the leader (0.6 wide) clear of its neighbours.
  const float halfBlock = BlockRow::ROW_WIDTH / 4 / 2;
  // For 8 heads the block of 4 is the cheapest. Those of 12, 30 and 9 would each use the crowd up,
  // and the worst player goes for the 30.
  EXPECT_EQ(best.what, "block 4");
  EXPECT_LT(std::abs(best.x - BlockX("Row", 4)), halfBlock - 0.3f) << best.x;
  // Of the blocks that use the crowd up, the strongest.
  EXPECT_EQ(worst.what, "block 30");
  EXPECT_LT(std::abs(worst.x - BlockX("Row", 30)), halfBlock - 0.3f) << worst.x;
}

TEST_F(AutoplayRouteTest, AnIdleCharacterFirstWhenThereIsTimeToSwingBack) {
  // The character stands at z = 8 and the gates at z = 40, which leaves 32 units to cross from x =
  // 3 to the better gate at -3.1.
  Load(Idle(3, 8) + ", " + GateAt(40, "Addition", 5, "Left", -3.1f) + ", " +
       GateAt(40, "Substraction", 5, "Right", 3.1f));
  const RouteTarget best = ChooseRoute(*crowd, *game->loadedLevel(), AutoplayMode::Best);
  EXPECT_EQ(best.what, "idle character");
  EXPECT_NEAR(best.x, 3.0f, 0.01f);
  const RouteTarget worst = ChooseRoute(*crowd, *game->loadedLevel(), AutoplayMode::Worst);
  // The worst player passes the character by, since picking it up would add a head.
  EXPECT_EQ(worst.what, "gate -5");
}

TEST_F(AutoplayRouteTest, AnIdleCharacterJustBeforeTheGatesIsLeft) {
  // Now only 2 units lie between the character and the gates, too few to get from x = 3 to the
  // left gate, so the +5 is worth more.
  Load(Idle(3, 38) + ", " + GateAt(40, "Addition", 5, "Left", -3.1f) + ", " +
       GateAt(40, "Substraction", 5, "Right", 3.1f));
  const RouteTarget best = ChooseRoute(*crowd, *game->loadedLevel(), AutoplayMode::Best);
  EXPECT_EQ(best.what, "gate +5");
  EXPECT_LT(best.x, -1.0f);
}

TEST_F(AutoplayRouteTest, AUsedPairIsPassedAndTheNextOneChosen) {
  Load(GateAt(10, "Addition", 5, "Left", -3.1f) + ", " + GateAt(10, "Addition", 1, "Right", 3.1f) +
       ", " + GateAt(30, "Addition", 1, "Left2", -3.1f) + ", " +
       GateAt(30, "Multiplication", 2, "Right2", 3.1f));
  // Only the left gate is switched off; its partner is still active, and the chooser has to treat
  // the whole pair as spent.
  InLevel<Portal>("Left")->Deactivate();
  const RouteTarget best = ChooseRoute(*crowd, *game->loadedLevel(), AutoplayMode::Best);
  EXPECT_EQ(best.what, "gate X2") << "the +1 beside the used +5 is not taken";
}

TEST_F(AutoplayRouteTest, HeldAtABlockItStaysOnThatBlock) {
  // Three equal blocks, so hit points give no reason to prefer one, and a crowd of 40 is larger
  // than the 30 of a block.
  Load(Row(3, "30, 30, 30", 3));
  SetHeadCount(40);
  Play();
  // Waits at most 200 frames for the crowd to run into the row. It must be an ASSERT, because
  // currentBlock is used right after.
  ASSERT_TRUE(FramesUntil([&] { return crowd->blocked(); }, 200));
  const float held = crowd->currentBlock()->transform().position().x;
  const RouteTarget target = ChooseRoute(*crowd, *game->loadedLevel(), AutoplayMode::Worst);
  EXPECT_EQ(target.what, "held block");
  EXPECT_NEAR(target.x, held, 0.01f);
}

TEST_F(AutoplayRouteTest, NothingAheadKeepsTheLine) {
  Load("");
  // An empty level is reported through found, so callers must check it before they use x.
  EXPECT_FALSE(ChooseRoute(*crowd, *game->loadedLevel(), AutoplayMode::Best).found);
}

}  // namespace
}  // namespace crowd_test
