// Coins on the shipped main scene: a win pays for the head count at the finish in the same write
// as the level's progress, the level-complete screen counts the reward up, the title screen shows
// the total, which survives a restart; a damaged total counts as none.
#include "game/flow/coin_wallet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/main_scene.h"
#include "platform/base/json_io.h"
#include "platform/services/stored_settings.h"

namespace game_test {
namespace {

class CoinWalletTest : public MainSceneTest {
 protected:
  void SetUp() override {
    // The engine's settings kept in memory, counting the saves.
    platform::StoredSettings::SetStorage(
        {[this](const std::filesystem::path&, std::string&) -> std::optional<std::string> {
           return text.empty() ? std::nullopt : std::optional<std::string>(text);
         },
         [this](const std::filesystem::path&, std::string_view written, std::string&) {
           text = std::string(written);
           ++writes;
           return true;
         }});
    LoadMain();
  }
  void TearDown() override { platform::StoredSettings::SetStorage({}); }

  std::string Label(const std::string& pPath) {
    return Object(pPath).GetComponent<platform::Text>()->text;
  }
  std::string reward() { return Label("Canvas/LevelCompleteScreen/Reward/Amount"); }
  std::string total() { return Label("Canvas/TitleScreen/Coins/Total"); }
  platform::Json Stored() { return platform::ParseJson(text, "settings"); }
  CoinWallet& wallet() { return *Object("GameManager").GetComponent<CoinWallet>(); }

  // Plays the level to a win with pHeadCount members at the finish.
  void WinWith(int pHeadCount) {
    StartPlay();
    crowd().AddPlayerCharacter(pHeadCount - 1, true);
    Step(2);
    ASSERT_EQ(crowd().followerCount() + 1, pHeadCount);
    WinLevel();
  }

  std::string text;
  int writes = 0;
};

TEST_F(CoinWalletTest, AWinPaysForTheHeadCountInTheSameWriteAsTheProgress) {
  EXPECT_EQ(total(), "0");
  const int before = writes;
  WinWith(20);
  EXPECT_EQ(writes - before, 1) << "coins and progress in one write";
  EXPECT_EQ(Stored()["ints"]["Coins"], 50) << "10 for the win and 2 for each of 20 members";
  EXPECT_EQ(Stored()["ints"]["Level"], 1);
  EXPECT_EQ(wallet().lastReward(), 50);
  EXPECT_EQ(wallet().RewardFor(40), 90) << "the reward grows with the crowd";

  // Counted up once the screen shows, over a second.
  StepUntil([&] { return Shown("Canvas/LevelCompleteScreen/Reward/Amount"); });
  EXPECT_EQ(reward(), "+0");
  Step(30);
  const int halfway = std::stoi(reward().substr(1));
  EXPECT_GT(halfway, 10);
  EXPECT_LT(halfway, 50);
  Step(40);
  EXPECT_EQ(reward(), "+50");

  // The title screen shows the total, after a restart too, and the next win adds to it.
  Tap(0.5f, 0.3f);
  StepUntil([&] { return game().state == GameState::Title; });
  EXPECT_EQ(total(), "50");
  LoadMain();
  EXPECT_EQ(total(), "50");
  WinWith(5);
  EXPECT_EQ(Stored()["ints"]["Coins"], 70);
}

TEST_F(CoinWalletTest, ADamagedTotalCountsAsNoneAndALossPaysNothing) {
  engine->settings().SetInt(CoinWallet::COINS, -400);
  LoadMain();
  EXPECT_EQ(total(), "0");
  StartPlay();
  const int before = writes;
  game().Gameover();
  Step(5);
  EXPECT_EQ(writes, before) << "a loss stores nothing";
  Tap(0.5f, 0.3f);
  StepUntil([&] { return game().state == GameState::Title; });
  WinWith(1);
  EXPECT_EQ(Stored()["ints"]["Coins"], 12);
}

}  // namespace
}  // namespace game_test
