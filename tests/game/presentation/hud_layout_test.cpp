// The screen's layout in play on the shipped main scene, as the page's probe publishes it: the
// in-game display takes a small share of the screen, the head-count badge never covers a block's
// number while the crowd is held at a row, the title's hint pulses and a held button sinks.
#include "game/presentation/head_count_badge.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/main_scene.h"
#include "game/presentation/ui_motion.h"
#include "platform/base/json_io.h"
#include "platform/services/state_probe.h"

namespace game_test {
namespace {

platform::Json Probe() {
  return platform::ParseJson(platform::StateProbe::ToJson(), "probe");
}

std::vector<platform::Rect> Rects(const std::string& pText) {
  std::vector<platform::Rect> rects;
  std::stringstream all(pText);
  std::string one;
  while (std::getline(all, one, ';')) {
    platform::Rect r;
    char comma;
    std::stringstream in(one);
    if (in >> r.x >> comma >> r.y >> comma >> r.width >> comma >> r.height) rects.push_back(r);
  }
  return rects;
}

class HudLayoutTest : public MainSceneTest {
 protected:
  void SetUp() override {
    platform::StateProbe::Clear();
    LoadMain();
  }
  void TearDown() override { platform::StateProbe::Clear(); }
};

TEST_F(HudLayoutTest, InPlayTheDisplayTakesLessThanSixPercentOfTheScreen) {
  StartPlay();
  Step(30);
  const platform::Json probe = Probe();
  ASSERT_TRUE(probe.contains("hudCover"));
  EXPECT_GT(probe["hudCover"].get<double>(), 0.005) << "the level badge and gauge are shown";
  EXPECT_LT(probe["hudCover"].get<double>(), 0.06);
}

// The first level walked on the left lane (its better gates) meets its row; every frame the crowd
// is held there, the badge is on the screen and clear of every block's number.
TEST_F(HudLayoutTest, WhileHeldAtABlockTheBadgeCoversNoBlocksNumber) {
  StartPlay();
  const glm::vec3 start = crowd().transform().position();
  crowd().transform().SetPosition(glm::vec3(-3.1f, start.y, start.z));
  ASSERT_LT(StepUntil([&] { return crowd().blocked(); }, 60 * 60), 60 * 60) << "no block met";
  int held = 0;
  for (; crowd().blocked() && game().state == GameState::InGame && held < 60 * 30; ++held) {
    const platform::Json probe = Probe();
    const std::vector<platform::Rect> badge = Rects(probe.value("badgeRect", ""));
    const std::vector<platform::Rect> numbers = Rects(probe.value("blockNumbers", ""));
    ASSERT_EQ(badge.size(), 1u) << "frame " << held << ": the badge is not seen";
    ASSERT_FALSE(numbers.empty()) << "frame " << held;
    for (const platform::Rect& n : numbers)
      ASSERT_FALSE(HeadCountBadge::Overlap(badge[0], n))
          << "frame " << held << ": badge " << probe["badgeRect"] << " on a number at " << n.x
          << "," << n.y;
    Step();
  }
  EXPECT_GT(held, 3);
  ASSERT_EQ(game().state, GameState::InGame) << "the crowd broke through the middle block";
  // Once the row is gone the badge settles back to its resting height.
  Step(120);
  const auto* badge = crowd().gameObject().GetComponentInChildren<HeadCountBadge>();
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->rise(), 0.0f);
}

TEST_F(HudLayoutTest, TheHintPulsesAndAHeldButtonSinks) {
  platform::Transform& hint = Object("Canvas/TitleScreen/TapToPlay").transform();
  float smallest = 10, largest = 0;
  for (int i = 0; i < 90; ++i) {
    Step();
    smallest = std::min(smallest, hint.localScale().x);
    largest = std::max(largest, hint.localScale().x);
  }
  EXPECT_LT(smallest, 1.01f);
  EXPECT_GT(largest, 1.05f);

  StartPlay();
  platform::Transform& sound = Object("Canvas/InGameScreen/SoundButton").transform();
  EXPECT_EQ(sound.localScale().x, 1.0f);
  Down(0.877f, 0.965f);
  Step(10);
  EXPECT_LT(sound.localScale().x, 0.95f) << "held down";
  Up(0.877f, 0.965f);
  Step(20);
  EXPECT_EQ(sound.localScale().x, 1.0f) << "released";
}

}  // namespace
}  // namespace game_test
