// The game's sounds as the recording output hears them while the built-in player wins the first
// level of the shipped main scene: the music, then gates, joins and block hits along the track,
// the row breaking, and the win at the end, in the order they happened.
#include "game/presentation/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/game_scene.h"
#include "platform/services/audio_output.h"

namespace game_test {
namespace {

constexpr float kFrame = 1.0f / 30.0f;

class GameSoundsTest : public GameTest {
 protected:
  // The clips started during one autoplay run of level 0, in order.
  std::vector<std::string> PlayLevel0(AutoplayMode pMode) {
    Restart();
    Autoplay player(*engine, pMode, 0, 0, [](const std::string&) {});
    EXPECT_NE(engine->scenes().LoadScene("Main"), nullptr);
    for (int frame = 0; frame < static_cast<int>(120.0f / kFrame) && !player.Finished(); ++frame) {
      player.BeforeFrame(kFrame);
      engine->Step(kFrame);
    }
    EXPECT_TRUE(player.Finished());
    auto* output = dynamic_cast<platform::NullAudioOutput*>(&engine->audio());
    EXPECT_NE(output, nullptr) << "tests keep the silent, recording output";
    std::vector<std::string> clips;
    if (!output) return clips;
    for (const auto& request : output->requests())
      if (request.action == platform::NullAudioOutput::Action::Play)
        clips.push_back(request.settings.clip);
    return clips;
  }
  static long First(const std::vector<std::string>& clips, const std::string& prefix) {
    for (size_t i = 0; i < clips.size(); ++i)
      if (clips[i].rfind(prefix, 0) == 0) return static_cast<long>(i);
    return -1;
  }
  static long Count(const std::vector<std::string>& clips, const std::string& prefix) {
    return std::count_if(clips.begin(), clips.end(),
                         [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  }
};

TEST_F(GameSoundsTest, AWonLevelSoundsItsGatesBlocksAndWinInOrder) {
  const std::vector<std::string> clips = PlayLevel0(AutoplayMode::Best);
  ASSERT_FALSE(clips.empty());
  EXPECT_EQ(clips.front(), "sounds/music_1") << "the music starts with play";
  const long gate = First(clips, "sounds/gate_");
  const long hit = First(clips, "sounds/block_hit_");
  const long broke = First(clips, "sounds/block_break");
  ASSERT_GE(gate, 0);
  ASSERT_GE(hit, 0);
  ASSERT_GE(broke, 0);
  EXPECT_LT(gate, hit) << "level 0 opens with gates before its first block row";
  EXPECT_LT(hit, broke);
  EXPECT_EQ(clips.back(), "sounds/win");
  EXPECT_EQ(Count(clips, "sounds/win"), 1);
  EXPECT_EQ(Count(clips, "sounds/lose"), 0);
  EXPECT_EQ(Count(clips, "sounds/music_"), 1) << "the loop is not restarted";
  // Block hits alternate between their two clips, in order.
  std::vector<std::string> hits;
  for (const auto& c : clips)
    if (c.rfind("sounds/block_hit_", 0) == 0) hits.push_back(c);
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_NE(hits[i], hits[i - 1]);
}

TEST_F(GameSoundsTest, ALostLevelEndsOnTheLosingSound) {
  const std::vector<std::string> clips = PlayLevel0(AutoplayMode::Worst);
  ASSERT_FALSE(clips.empty());
  EXPECT_EQ(clips.back(), "sounds/lose");
  EXPECT_EQ(Count(clips, "sounds/win"), 0);
  EXPECT_GE(First(clips, "sounds/block_hit_"), 0) << "the crowd ran out at a block";
  EXPECT_EQ(Count(clips, "sounds/block_break"), 0) << "the row held";
}

}  // namespace
}  // namespace game_test
