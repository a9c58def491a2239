// A block of a row: hits shrink it over the crowd's block interval and break the row at 0 hit
// points; its tweens end with it.
#include "game/track/block.h"

#include <gtest/gtest.h>

#include "game/crowd_scene.h"
#include "platform/presentation/renderer.h"
#include "platform/tween/tween_runner.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace crowd_test {
namespace {

class BlockTest : public EngineTest {
 protected:
  void SetUp() override {
    // The crowd supplies the block interval (0.15 s in the shipped crowd).
    crowd = Spawn<PlayerController>(ShippedTemplate("templates/crowd/Crowd"), glm::vec3(0, 0, -50));
    row_ = TemplateFromText(R"({"template": "templates/blocks/BlockRow", "overrides": [{"path": "",
        "component": "BlockRow", "fields": {"blocksCount": 2, "blocksHP": [4, 2],
        "minBlockYScale": 1, "maxBlockYScale": 3}}]})",
                            "templates/blocks/TwoBlocks.json");
    row = Spawn<BlockRow>(*row_);
    strong = row->blocks()[0].get();
    weak = row->blocks()[1].get();
  }
  PlayerController* crowd = nullptr;
  BlockRow* row = nullptr;
  Block* strong = nullptr;  // 4 of 4 hit points
  Block* weak = nullptr;    // 2 of 4

 private:
  std::unique_ptr<platform::Template> row_;
};

TEST_F(BlockTest, AHitShrinksTheBlockOverTheBlockInterval) {
  EXPECT_FLOAT_EQ(strong->gfx->transform().localScale().y, 3.0f);
  strong->TakeDamage(1);
  EXPECT_EQ(strong->hp(), 3);
  EXPECT_EQ(strong->hpText()->text, "3");
  const float target = 1.0f + 2.0f * 0.75f;
  Frames(4);  // 0.08 s of 0.15 s: part of the way, linearly
  const float part = strong->gfx->transform().localScale().y;
  EXPECT_LT(part, 3.0f);
  EXPECT_GT(part, target);
  Frames(4);
  EXPECT_FLOAT_EQ(strong->gfx->transform().localScale().y, target);
  EXPECT_FLOAT_EQ(strong->canvas()->transform().localPosition().y, target * 0.5f);
  EXPECT_FALSE(row->destroyed());
}

TEST_F(BlockTest, DamageBeyondTheRemainingHitPointsStopsAtZeroAndBreaksTheRowOnce) {
  weak->TakeDamage(5);
  EXPECT_EQ(weak->hp(), 0);
  EXPECT_EQ(weak->hpText()->text, "0");
  EXPECT_TRUE(row->destroyed());
  EXPECT_EQ(row->destroyFX()->playCount(), 1);
  strong->TakeDamage(10);  // same frame: the row is already broken
  EXPECT_EQ(strong->hp(), 0);
  EXPECT_EQ(row->destroyFX()->playCount(), 1);
}

// A block destroyed with its shrink still running jumps to the end of it: nothing is left
// tweening on the body or the label.
TEST_F(BlockTest, DestroyingABlockCompletesItsTweens) {
  platform::Transform& body = strong->gfx->transform();
  platform::Transform& label = strong->canvas()->transform();
  strong->TakeDamage(2);
  Frame();
  ASSERT_TRUE(engine().tweens().IsTweening(body));
  engine().Destroy(&strong->gameObject());
  Frame();
  EXPECT_FALSE(engine().tweens().IsTweening(&body));
  EXPECT_FALSE(engine().tweens().IsTweening(&label));
}

TEST_F(BlockTest, SetupPlacesScalesAndLabels) {
  strong->SetupLocalXPos(2.5f);
  EXPECT_EQ(strong->transform().localPosition(), glm::vec3(2.5f, 0, 0));
  const float z = strong->canvas()->transform().localPosition().z;
  strong->SetupScale(glm::vec3(2, 4, 9), 0.5f, 6.0f);
  EXPECT_EQ(strong->gfx->transform().localScale(), glm::vec3(2, 4, 1));
  EXPECT_EQ(strong->canvas()->transform().localPosition(), glm::vec3(0, 2, z));
  EXPECT_EQ(strong->minYScale(), 0.5f);
  EXPECT_EQ(strong->maxYScale(), 6.0f);
  strong->SetupHP(7, 9);
  EXPECT_EQ(strong->hpText()->text, "7");
  strong->SetupColor(platform::Color(0.2f, 0.4f, 0.6f));
  EXPECT_EQ(strong->meshRenderer()->GetMaterial(0)->color(), platform::Color(0.2f, 0.4f, 0.6f));
}

}  // namespace
}  // namespace crowd_test
