// The crowd controller through the frame loop: walking and steering, gates, holds at block rows,
// the two ends of a level and the reset.
#include "game/crowd/player_controller.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/crowd_scene.h"
#include "game/track/level_end.h"
#include "platform/physics/collider.h"
#include "platform/presentation/animator.h"
#include "platform/services/stored_settings.h"
#include "platform/tween/tween_runner.h"
#include "platform/ui/canvas.h"

namespace crowd_test {
namespace {

class PlayerControllerTest : public CrowdSceneTest {
 protected:
  // Plays until the crowd has passed z (or a limit of frames).
  void WalkPast(float pZ) {
    ASSERT_TRUE(FramesUntil([&] { return crowdZ() > pZ; })) << "the crowd never passed " << pZ;
  }
};

TEST_F(PlayerControllerTest, TheShippedCrowdStandsWithItsLeaderAndALabelOfOne) {
  Load("");
  ASSERT_NE(crowd->leaderCharacter(), nullptr);
  EXPECT_TRUE(crowd->leaderCharacter()->isLeader);
  EXPECT_EQ(crowd->followerCount(), 0);
  EXPECT_EQ(label(), "1");
  EXPECT_EQ(game->state, GameState::Title);
  Frames(10);
  EXPECT_EQ(crowdZ(), 0.0f) << "the crowd walks only in play";
  for (const platform::LogLine& line : log.lines())
    EXPECT_TRUE(line.type == platform::LogType::Log) << line.message;
}

// The head count N = followers + 1 through one gate; gates never end the game.
struct GateCase {
  const char* type;
  int value;
  int before;
  int after;
};

class GateArithmeticTest : public PlayerControllerTest,
                           public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateArithmeticTest, HeadCountAfterTheGate) {
  const GateCase& c = GetParam();
  Load(GateAt(3, c.type, c.value));
  SetHeadCount(c.before);
  ASSERT_EQ(headCount(), c.before);
  const int writes = crowd->characterCountWrites();
  Play();
  WalkPast(4);
  EXPECT_EQ(headCount(), c.after);
  EXPECT_EQ(label(), std::to_string(c.after));
  // However many followers the gate adds or takes, the label is written once, or not at all when
  // the head count stays.
  EXPECT_EQ(crowd->characterCountWrites() - writes, c.before == c.after ? 0 : 1);
  EXPECT_EQ(game->state, GameState::InGame);
  EXPECT_FALSE(InLevel<Portal>("Gate")->trigger()->enabled());
  // Every follower has a slot of the new formation, one per slot.
  EXPECT_EQ(static_cast<int>(crowd->playerCharacterPositions().size()), crowd->followerCount());
  for (const auto& follower : crowd->playerCharacters()) EXPECT_TRUE(follower->positioned());
}

INSTANTIATE_TEST_SUITE_P(
    Gates, GateArithmeticTest,
    ::testing::Values(GateCase{"Multiplication", 3, 3, 9}, GateCase{"Division", 2, 5, 2},
                      GateCase{"Division", 2, 7, 4}, GateCase{"Division", 2, 3, 2},
                      GateCase{"Division", 2, 1, 1}, GateCase{"Substraction", 10, 4, 1},
                      GateCase{"Substraction", 2, 5, 3}, GateCase{"Addition", 10, 1, 11},
                      GateCase{"Multiplication", 1, 4, 4}, GateCase{"Division", 3, 10, 3}));

// ---- Holding at block rows ----------------------------------------------------------------------

// A row of three equal blocks ahead; the crowd meets the middle one.
class BlockHoldTest : public PlayerControllerTest {
 protected:
  void Meet(int pHP, int pFollowers) {
    Load(RowAt(4, 3, pHP));
    SetHeadCount(pFollowers + 1);
    row = InLevel<BlockRow>("Row");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->blocks().size(), 3u);
    Play();
    ASSERT_TRUE(FramesUntil([&] {
      return crowd->blocked() || row->destroyed() || game->state != GameState::InGame;
    })) << "the crowd never met the row";
    held = crowd->currentBlock();
  }
  BlockRow* row = nullptr;
  Block* held = nullptr;
};

TEST_F(BlockHoldTest, OneHitPointBreaksTheRowAtContactForOneFollower) {
  Meet(1, 2);
  // The first step ran inside StartBlock and broke the row, which ended the hold in that step.
  EXPECT_FALSE(crowd->blocked());
  EXPECT_EQ(crowd->followerCount(), 1);
  EXPECT_TRUE(row->destroyed());
  EXPECT_FALSE(crowd->blockRoutineRunning());
  EXPECT_FALSE(crowd->blockHapticsRunning());
  const int pulses = light();
  const float z = crowdZ();
  Frames(30);
  EXPECT_GT(crowdZ(), z + 1.0f) << "the crowd walks on";
  EXPECT_EQ(crowd->followerCount(), 1);
  EXPECT_EQ(light(), pulses) << "no block haptics after the row broke";
  EXPECT_EQ(game->state, GameState::InGame);
  EXPECT_TRUE(crowd->playerCharacters()[0]->positioned()) << "the crowd re-formed";
}

TEST_F(BlockHoldTest, TwoHitPointsTakeTwoFollowersOneIntervalApart) {
  Meet(2, 2);
  ASSERT_TRUE(crowd->blocked());
  EXPECT_EQ(crowd->followerCount(), 1);
  EXPECT_EQ(held->hp(), 1);
  const float z = crowdZ();
  // 0.15 s between losses: seven frames of 0.02 s are not enough, eight are.
  Frames(7);
  EXPECT_EQ(crowd->followerCount(), 1);
  EXPECT_EQ(crowdZ(), z) << "held: no forward speed";
  Frames(1);
  EXPECT_EQ(crowd->followerCount(), 0);
  EXPECT_TRUE(row->destroyed());
  EXPECT_FALSE(crowd->blocked());
  Frames(10);
  EXPECT_GT(crowdZ(), z);
  EXPECT_EQ(game->state, GameState::InGame);
  EXPECT_EQ(label(), "1");
}

TEST_F(BlockHoldTest, ThreeHitPointsUseUpTwoFollowersAndEndTheGame) {
  Meet(3, 2);
  const int mediumBefore = medium();
  Frames(8);
  EXPECT_EQ(crowd->followerCount(), 0);
  EXPECT_EQ(game->state, GameState::InGame);
  Frames(8);
  EXPECT_EQ(game->state, GameState::Gameover);
  EXPECT_EQ(held->hp(), 1);
  EXPECT_FALSE(row->destroyed());
  EXPECT_EQ(medium(), mediumBefore + 1);
  EXPECT_FALSE(crowd->countCanvas()->enabled());
  EXPECT_TRUE(crowd->leaderCharacter()->animator()->GetBool("Crying"));
  EXPECT_FALSE(crowd->blockRoutineRunning());
  Frames(10);  // the haptics routine pulses once more, then sees the game is over
  EXPECT_FALSE(crowd->blockHapticsRunning());
  const int pulses = light();
  Frames(20);
  EXPECT_EQ(light(), pulses);
  EXPECT_TRUE(crowd->blocked()) << "the hold stays set until Reset";
}

TEST_F(BlockHoldTest, ABlockMetWithNoFollowerEndsTheGameAtContact) {
  Meet(5, 0);
  EXPECT_EQ(game->state, GameState::Gameover);
  EXPECT_EQ(held->hp(), 5);
  EXPECT_EQ(medium(), 1);
  EXPECT_FALSE(crowd->blockHapticsRunning());
}

TEST_F(BlockHoldTest, LightHapticsPulseEveryTenthOfASecondWhileHeld) {
  Meet(50, 20);
  const int start = light();
  Frames(25);  // 0.5 s
  EXPECT_EQ(light() - start, 5);
  EXPECT_TRUE(crowd->blocked());
}

TEST_F(BlockHoldTest, SteeringWhileHeldMovesSidewaysAndANeighbourTakesOverTheHold) {
  Meet(50, 10);
  const Block* first = crowd->currentBlock();
  const float z = crowdZ();
  const int before = crowd->followerCount();
  // Right, until the leader touches the neighbour; no loss is due in these frames.
  bool moved = false;
  for (int i = 0; i < 6 && !moved; ++i) {
    crowd->SetHorizontalVelocity(2.0f);
    Frame();
    moved = crowd->currentBlock() != first;
  }
  ASSERT_TRUE(moved) << "the leader never reached the neighbouring block";
  EXPECT_EQ(crowdZ(), z);
  EXPECT_GT(crowd->transform().position().x, 1.5f);
  EXPECT_EQ(crowd->followerCount(), before - 1) << "a follower is spent on the new block at once";
  EXPECT_EQ(crowd->currentBlock()->hp(), 49);
  EXPECT_TRUE(crowd->blockHapticsRunning());
}

TEST_F(BlockHoldTest, StayingOnTheHeldBlockDoesNotRestartTheSpending) {
  Meet(50, 10);
  Block& block = *crowd->currentBlock();
  const int before = crowd->followerCount();
  crowd->StartBlock(block);
  EXPECT_EQ(crowd->followerCount(), before);
}

// The followers keep their slots while held (no re-formation); the gaps close when the row breaks.
TEST_F(BlockHoldTest, SurvivorsKeepTheirSlotsUntilTheRowBreaks) {
  Meet(4, 8);
  std::vector<glm::vec3> offsets;
  for (const auto& f : crowd->playerCharacters()) offsets.push_back(f->offset());
  Frames(8);  // one more loss
  ASSERT_EQ(crowd->followerCount(), 6);
  for (const auto& f : crowd->playerCharacters())
    EXPECT_NE(std::find(offsets.begin(), offsets.end(), f->offset()), offsets.end());
  ASSERT_TRUE(FramesUntil([&] { return row->destroyed(); }, 40));
  EXPECT_EQ(crowd->followerCount(), 4);
  EXPECT_EQ(crowd->playerCharacterPositions().size(), 4u) << "re-formed for the survivors";
}

// ---- Moving, the ends of a level and the reset --------------------------------------------------

// Frames of a quarter of a second (a browser tab catching up) carry the crowd two units a frame,
// farther than a gate or a block is deep: every gate on the way is still entered and the crowd
// still stops at the row, as with short frames.
TEST_F(PlayerControllerTest, LongFramesStepOverNoGateAndNoBlock) {
  Load(GateAt(4, "Addition", 2, "First") + ", " + GateAt(6.5f, "Addition", 3, "Second") + ", " +
       RowAt(11, 3, 2));
  SetHeadCount(1);
  Play();
  for (int i = 0; i < 40 && !crowd->blocked() && crowdZ() < 20.0f; ++i) engine().Step(0.25f);
  EXPECT_FALSE(InLevel<Portal>("First")->trigger()->enabled());
  EXPECT_FALSE(InLevel<Portal>("Second")->trigger()->enabled());
  EXPECT_TRUE(crowd->blocked()) << "the row held the crowd";
  EXPECT_EQ(headCount(), 5) << "both gates applied (1 + 2 + 3), then one follower spent";
  EXPECT_LT(crowdZ(), 11.0f) << "held in front of the row, not past it";
}

TEST_F(PlayerControllerTest, SteeringActsForOneFrameAndStaysWithinTheLimits) {
  Load("");
  Play();
  Frame();
  crowd->SetHorizontalVelocity(1.0f);
  Frame();
  const float step = 15.0f * 0.02f;  // horizontalSpeed x frame time
  EXPECT_NEAR(crowd->transform().position().x, step, 1e-5f);
  Frame();
  EXPECT_NEAR(crowd->transform().position().x, step, 1e-5f) << "no steering without a value";
  for (int i = 0; i < 100; ++i) {
    crowd->SetHorizontalVelocity(-1.0f);
    Frame();
  }
  EXPECT_EQ(crowd->transform().position().x, -5.5f);
  EXPECT_NEAR(crowdZ(), 8.0f * 0.02f * 103, 1e-3f);
  EXPECT_LT(crowd->leaderCharacter()->transform().forward().x, 0.0f)
      << "the leader turned toward the motion";
}

TEST_F(PlayerControllerTest, ReachingTheLevelEndCompletesTheLevelAndStartsTheClosingShot) {
  Load("", 3.0f);
  SetHeadCount(4);
  Play();
  ASSERT_TRUE(FramesUntil([&] { return game->state == GameState::LevelComplete; }, 100));
  EXPECT_GE(crowdZ(), 3.0f);
  EXPECT_NEAR(crowd->progression(), crowdZ() / 3.0f, 1e-6f);
  EXPECT_FALSE(crowd->countCanvas()->enabled());
  EXPECT_FALSE(crowd->leaderCharacter()->megaphone->activeSelf());
  for (const auto& f : crowd->playerCharacters()) {
    if (f->holdingProp()) continue;
    EXPECT_TRUE(f->animator()->GetBool("Dance"))
        << "the trigger is set until the renderer reads it";
  }
  const float z = crowdZ();
  Frames(60);
  EXPECT_EQ(crowdZ(), z) << "the crowd stops at the finish";
  EXPECT_NEAR(glm::distance(camera->mainCam->transform().localPosition(), glm::vec3(0, 3, -4)),
              0.0f, 1e-4f);
}

// The finish line is seen inside the controller's own frame step, which calls the game manager,
// whose onLevelComplete calls back into the controller before the step goes on to the closing
// shot. This pins that order: the controller's handler first (label hidden, members dancing),
// then later listeners, then the stored progress, and the closing shot only after all of them.
TEST_F(PlayerControllerTest, AtTheFinishTheLevelCompletesInsideTheCrowdsFrameThenTheShotStarts) {
  Load("", 3.0f);
  SetHeadCount(3);
  platform::StoredSettings& settings = engine().settings();
  platform::Transform& lens = camera->mainCam->transform();
  std::vector<std::string> seen;
  const platform::ScopedConnection probe = game->onLevelComplete.Connect([&] {
    seen.push_back("onLevelComplete");
    if (game->state == GameState::LevelComplete) seen.push_back("state already LevelComplete");
    if (!crowd->countCanvas()->enabled()) seen.push_back("crowd handler ran");
    if (!crowd->leaderCharacter()->megaphone->activeSelf()) seen.push_back("leader dances");
    if (!settings.HasKey(GameManager::LEVEL)) seen.push_back("progress not stored yet");
    if (!engine().tweens().IsTweening(lens)) seen.push_back("no closing shot yet");
  });
  Play();
  ASSERT_TRUE(FramesUntil([&] { return game->state == GameState::LevelComplete; }, 100));
  EXPECT_EQ(seen, (std::vector<std::string>{"onLevelComplete", "state already LevelComplete",
                                            "crowd handler ran", "leader dances",
                                            "progress not stored yet", "no closing shot yet"}));
  // Within the same frame, once the game manager returned: progress stored, closing shot begun.
  EXPECT_EQ(settings.GetInt(GameManager::LEVEL, 0), 1);
  EXPECT_TRUE(engine().tweens().IsTweening(lens));
  Frames(30);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "onLevelComplete"), 1) << "raised once only";
}

// However large a gate's arithmetic, the crowd stops at MAX_FOLLOWERS, with one warning.
TEST_F(PlayerControllerTest, TheCrowdStopsGrowingAtItsLargestWithOneWarning) {
  Load("");
  // Followers of one bare object each: ten thousand shipped characters take minutes to copy
  // under the sanitizers.
  const std::unique_ptr<platform::Template> bare = TemplateFromText(
      R"({"name": "Bare", "components": [{"type": "Player_Character"}]})",
      "templates/crowd/Bare.json");
  const platform::TemplateRef<Player_Character> shipped = crowd->playerCharacterPrefab;
  crowd->playerCharacterPrefab = platform::TemplateRef<Player_Character>(bare.get());
  crowd->AddPlayerCharacter(PlayerController::MAX_FOLLOWERS - 2, false);
  ASSERT_EQ(crowd->followerCount(), PlayerController::MAX_FOLLOWERS - 2);
  EXPECT_EQ(log.Count(platform::LogType::Warning), 0);
  crowd->AddPlayerCharacter(5, true);
  EXPECT_EQ(crowd->followerCount(), PlayerController::MAX_FOLLOWERS);
  EXPECT_EQ(label(), std::to_string(PlayerController::MAX_FOLLOWERS + 1));
  EXPECT_TRUE(log.Contains(platform::LogType::Warning, "3 more were not added"));
  crowd->AddPlayerCharacter(1, false);
  EXPECT_EQ(crowd->followerCount(), PlayerController::MAX_FOLLOWERS);
  EXPECT_EQ(log.Count(platform::LogType::Warning), 1);
  crowd->playerCharacterPrefab = shipped;  // the bare template goes with this test
}

TEST_F(PlayerControllerTest, AFinishLineAtTheStartFillsTheGaugeAndEndsTheLevelAtOnce) {
  // Content refuses such a level; one moved there while running ends at once.
  Load("");
  game->loadedLevel()->levelEnd->transform().SetPosition(glm::vec3(0.0f));
  Play();
  Frame();
  EXPECT_EQ(game->state, GameState::LevelComplete);
  EXPECT_EQ(crowd->progression(), 1.0f);
}

TEST_F(PlayerControllerTest, ResetReturnsTheCrowdToOneMemberAtTheStart) {
  Load(RowAt(4, 3, 50));
  SetHeadCount(6);
  Play();
  ASSERT_TRUE(FramesUntil([&] { return crowd->blocked(); }, 100));
  ASSERT_TRUE(crowd->crowdFXRunning());
  game->Reset();
  ASSERT_TRUE(FramesUntil([&] { return game->state == GameState::Title; }, 30));
  EXPECT_EQ(crowd->transform().position(), glm::vec3(0.0f));
  EXPECT_EQ(crowd->followerCount(), 0);
  EXPECT_FALSE(crowd->blocked());
  EXPECT_EQ(crowd->currentBlock(), nullptr);
  EXPECT_EQ(label(), "1");
  EXPECT_TRUE(crowd->countCanvas()->enabled());
  EXPECT_FALSE(crowd->crowdFXRunning());
  EXPECT_FALSE(crowd->blockRoutineRunning());
  EXPECT_TRUE(crowd->leaderCharacter()->animator()->GetBool("IsLeader"));
  EXPECT_FALSE(crowd->leaderCharacter()->animator()->GetBool("Walk"));
  Frames(20);
  EXPECT_EQ(crowdZ(), 0.0f);
  Play();
  EXPECT_TRUE(crowd->crowdFXRunning());
  EXPECT_TRUE(crowd->leaderCharacter()->animator()->GetBool("Walk"));
}

TEST_F(PlayerControllerTest, CrowdEffectsAppearOverTheFormationOnceTheCrowdIsLargeEnough) {
  Load("");
  const auto effectShown = [&] {
    for (platform::Transform* child : crowd->transform().children())
      if (child->gameObject().GetComponent<platform::ParticleSystem>()) return true;
    return false;
  };
  SetHeadCount(5);  // 4 followers: below minFXCrowdCount 5
  Play();
  EXPECT_FALSE(FramesUntil(effectShown, 250)) << "no crowd effect below the threshold";
  crowd->AddPlayerCharacter(1, true);
  ASSERT_TRUE(FramesUntil(effectShown, 250)) << "an effect within the longest pause (3.5 s)";
  for (platform::Transform* child : crowd->transform().children()) {
    auto* fx = child->gameObject().GetComponent<platform::ParticleSystem>();
    if (!fx) continue;
    EXPECT_TRUE(fx->isPlaying());
    const glm::vec3 slot = child->localPosition() - glm::vec3(0, 2, 0);
    const auto& slots = crowd->playerCharacterPositions();
    EXPECT_NE(std::find(slots.begin(), slots.end(), slot), slots.end()) << "over a formation slot";
  }
}

}  // namespace
}  // namespace crowd_test
