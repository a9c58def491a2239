// Block rows: the blocks' slots, widths, hit points, heights and colours at creation, breaking
// once, and rows whose palette or hit points cannot be built refused.
#include "game/track/block_row.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "game/crowd_scene.h"
#include "platform/presentation/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace crowd_test {
namespace {

// Wraps a JSON object of field values into a template that overrides the BlockRow component of the
// shipped row. Fields left out of pFields keep the values of that row.
std::string RowWith(const std::string& pFields) {
  return R"({"template": "templates/blocks/BlockRow", "overrides": [{"path": "",
             "component": "BlockRow", "fields": )" +
         pFields + "}]}";
}

// Spawns rows through the content loader, so the checks at load and the building of the blocks
// both run as they do for real content.
class BlockRowTest : public EngineTest {
 protected:
  BlockRow* Make(const std::string& pFields) {
    // Each template is kept in the fixture, so it outlives the row spawned from it for the length
    // of the test.
    templates_.push_back(TemplateFromText(RowWith(pFields), "templates/blocks/TestRow.json"));
    return Spawn<BlockRow>(*templates_.back(), glm::vec3(0, 0, 20));
  }
  // Slots are shuffled, so the order of blocks() says nothing about position; sorting makes the
  // positions comparable with a fixed list.
  static std::vector<float> SortedX(const BlockRow& pRow) {
    std::vector<float> xs;
    for (const auto& b : pRow.blocks()) xs.push_back(b->transform().localPosition().x);
    std::sort(xs.begin(), xs.end());
    return xs;
  }

 private:
  std::vector<std::unique_ptr<platform::Template>> templates_;
};

TEST_F(BlockRowTest, BlocksFillTheWidthSideBySide) {
  struct Case {
    int count;
    float width;
    std::vector<float> xs;  // sorted
  };
  // The row is 13.5 wide and shared equally, with the blocks centred on x = 0. Four blocks are
  // 13.5 / 4 = 3.375 wide, and the first centre is at -1.5 * 3.375 = -5.0625.
  const Case cases[] = {
      {1, 13.5f, {0.0f}},
      {3, 4.5f, {-4.5f, 0.0f, 4.5f}},
      {4, 3.375f, {-5.0625f, -1.6875f, 1.6875f, 5.0625f}},
      {5, 2.7f, {-5.4f, -2.7f, 0.0f, 2.7f, 5.4f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    BlockRow* row = Make(R"({"blocksCount": )" + std::to_string(c.count) + "}");
    ASSERT_EQ(row->blocks().size(), static_cast<size_t>(c.count));
    const std::vector<float> xs = SortedX(*row);
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_FLOAT_EQ(xs[i], c.xs[i]);
    for (const auto& b : row->blocks()) {
      // The width is set on the gfx child, while the position belongs to the block itself.
      EXPECT_FLOAT_EQ(b->gfx->transform().localScale().x, c.width);
      EXPECT_EQ(b->transform().localPosition().y, 0.0f);
      EXPECT_EQ(b->transform().localPosition().z, 0.0f);
      EXPECT_EQ(b->blockRow(), row);
    }
  }
}

// The shuffle puts hit points at every slot over many rows.
TEST_F(BlockRowTest, HitPointsLandAtRandomSlots) {
  // Collects pairs of hit points and x position. Three values at three slots make nine possible
  // pairs, and 30 rows are enough that missing one is very unlikely. The x values repeat exactly
  // from row to row, so floats work as keys here.
  std::set<std::pair<int, float>> seen;
  for (int i = 0; i < 30; ++i) {
    BlockRow* row = Make(R"({"blocksCount": 3, "blocksHP": [1, 2, 3]})");
    for (const auto& b : row->blocks()) seen.insert({b->hp(), b->transform().localPosition().x});
  }
  EXPECT_EQ(seen.size(), 9u);
}

TEST_F(BlockRowTest, HitPointsBeyondTheListTakeTheDefaultAndHeightsFollowTheLargestListed) {
  // Two values for three blocks: the third takes the default of 20. The full mark stays at 10, the
  // largest value in the list, because the default does not count towards it.
  BlockRow* row = Make(
      R"({"blocksCount": 3, "blocksHP": [5, 10], "defaultBlockHP": 20, "minBlockYScale": 1,
          "maxBlockYScale": 3})");
  ASSERT_EQ(row->blocks().size(), 3u);
  const int hp[] = {5, 10, 20};
  // The height is 1 + (3 - 1) * factor, where the factor is hit points / 10. For 5 hit points that
  // is 1 + 2 * 0.5 = 2.
  const float height[] = {2.0f, 3.0f, 3.0f};  // factor 0.5, 1 and 2 clamped to 1
  // blocks() follows the order of the hit-point list; the shuffle changes positions, not this
  // order, so index k is enough to find the block.
  for (int k = 0; k < 3; ++k) {
    const Block& b = *row->blocks()[static_cast<size_t>(k)];
    EXPECT_EQ(b.hp(), hp[k]);
    EXPECT_EQ(b.maxHP(), 10);
    EXPECT_FLOAT_EQ(b.gfx->transform().localScale().y, height[k]);
    EXPECT_EQ(b.gfx->transform().localScale().z, 1.0f) << "depth unchanged";
    // The label sits at half the block's height, so it must move whenever the height is set.
    EXPECT_FLOAT_EQ(b.canvas()->transform().localPosition().y, height[k] * 0.5f);
    EXPECT_EQ(b.hpText()->text, std::to_string(hp[k]));
  }
}

TEST_F(BlockRowTest, EveryBlockTakesADifferentPaletteColour) {
  // Five colours for four blocks: a colour is taken out of the available ones when a block uses
  // it, which rules out repeats and leaves one over.
  BlockRow* row = Make(R"({"blocksCount": 4, "blockColors": ["#FF0000", "#00FF00", "#0000FF",
                                                              "#FFFF00", "#00FFFF"]})");
  std::set<std::tuple<float, float, float>> colours;
  for (const auto& b : row->blocks()) {
    const platform::Color c = b->meshRenderer()->GetMaterial(0)->color();
    colours.insert({c.r, c.g, c.b});
    // Each block colours its own material instance, never the shared one.
    EXPECT_EQ(b->meshRenderer()->GetSharedMaterial(0)->color(), platform::Color::white());
  }
  EXPECT_EQ(colours.size(), 4u);
  EXPECT_EQ(row->availableColors().size(), 1u);
}

TEST_F(BlockRowTest, ThePlaceholderBlockGoesAndTheRowEffectIsFound) {
  BlockRow* row = Make("{}");
  // Must be looked up before the first Frame, while the object marked for destruction still
  // exists. The handle, unlike a plain pointer, can be tested after the object is gone.
  platform::Handle<platform::SceneObject> placeholder =
      &row->transform().Find("Placeholder")->gameObject();
  EXPECT_TRUE(placeholder->destroyRequested());
  Frame();
  EXPECT_FALSE(placeholder);
  ASSERT_NE(row->destroyFX(), nullptr);
  EXPECT_EQ(row->destroyFX()->gameObject().name(), "DestroyFX");
}

TEST_F(BlockRowTest, DestroyPlaysTheEffectRemovesTheBlocksOnceAndKeepsTheRow) {
  BlockRow* row = Make(R"({"blocksCount": 3})");
  // Copies handles before the row is broken, so that the blocks can be checked afterwards without
  // relying on the row's own list.
  std::vector<platform::Handle<Block>> blocks(row->blocks().begin(), row->blocks().end());
  row->Destroy();
  // A second call in the same frame must do nothing, as several blocks can reach zero together;
  // the play count of 1 below shows it.
  row->Destroy();
  EXPECT_EQ(row->destroyFX()->playCount(), 1);
  Frame();
  for (const auto& b : blocks) EXPECT_FALSE(b);
  // The row object has to stay, since it carries the effect that has just started.
  EXPECT_FALSE(row->gameObject().destroyRequested());
}

TEST_F(BlockRowTest, ShippedRowTemplateLoads) {
  BlockRow* row = Spawn<BlockRow>(ShippedTemplate("templates/blocks/BlockRow"));
  ASSERT_NE(row, nullptr);
  // The count is read from the row itself, so the shipped content may change its number of blocks
  // without breaking this test.
  EXPECT_EQ(static_cast<int>(row->blocks().size()), row->blocksCount);
  EXPECT_EQ(log.Count(platform::LogType::Error), 0);
}

// ---- Rows that cannot be built ----------------------------------------------------------------

// An empty hit-point list is refused when the content is checked at load, naming file and row.
TEST_F(BlockRowTest, AnEmptyHitPointListIsRefusedAtLoad) {
  // The rest of the level is well formed, so the empty list is the one reason for a refusal.
  const std::string level = R"({"name": "Level_03", "components": [{"type": "CustomLevel"}],
      "children": [{"template": "templates/blocks/BlockRow", "name": "Wall",
                    "overrides": [{"path": "", "component": "BlockRow",
                                   "fields": {"blocksHP": []}}]}]})";
  try {
    TemplateFromText(level, "levels/Level_03.json");
    // Reached only if loading did not throw; without it an accepted level would pass the test
    // unnoticed.
    ADD_FAILURE() << "accepted";
  } catch (const platform::ContentError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("levels/Level_03.json"), std::string::npos) << message;
    EXPECT_NE(message.find("object 'Wall"), std::string::npos) << message;
    EXPECT_NE(message.find("blocksHP"), std::string::npos) << message;
  }
}

// Counts and hit points a row cannot play are refused at load, naming file, row and field.
TEST_F(BlockRowTest, CountsAndHitPointsOutOfRangeAreRefusedAtLoad) {
  struct Case {
    const char* what;
    const char* fields;
    const char* field;
  };
  // One fault per case, with the field that the message has to name. A value in the middle of a
  // list counts too: [3, 0] is refused for its second entry.
  const Case cases[] = {
      {"no blocks", R"("blocksCount": 0)", "blocksCount"},
      {"negative count", R"("blocksCount": -3)", "blocksCount"},
      {"a block of no hit points", R"("blocksHP": [3, 0])", "blocksHP"},
      {"negative hit points", R"("blocksHP": [-5])", "blocksHP"},
      {"more hit points than can be spent", R"("blocksHP": [100001])", "blocksHP"},
      {"default of no hit points", R"("defaultBlockHP": 0)", "defaultBlockHP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string level =
        std::string(R"({"name": "Level_04", "components": [{"type": "CustomLevel"}],
        "children": [{"template": "templates/blocks/BlockRow", "name": "Wall",
                      "overrides": [{"path": "", "component": "BlockRow", "fields": {)") +
        c.fields + "}}]}]}";
    // The exception is caught inside the loop, so one accepted case is reported and the others
    // still run.
    try {
      TemplateFromText(level, "levels/Level_04.json");
      ADD_FAILURE() << "accepted";
    } catch (const platform::ContentError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("levels/Level_04.json"), std::string::npos) << message;
      EXPECT_NE(message.find("object 'Wall"), std::string::npos) << message;
      EXPECT_NE(message.find(c.field), std::string::npos) << message;
    }
  }
  // The largest hit points are still a row.
  EXPECT_NO_THROW(TemplateFromText(
      R"({"name": "Level_04", "children": [{"template": "templates/blocks/BlockRow",
          "overrides": [{"path": "", "component": "BlockRow",
                         "fields": {"blocksHP": [100000], "defaultBlockHP": 1}}]}]})",
      "levels/Level_04.json"));
}

// A palette shorter than the block count is refused when the row is built, whichever content
// part set the count and which the palette; nothing of the refused copy is left.
TEST_F(BlockRowTest, APaletteShorterThanTheBlockCountIsRefusedWhenTheRowIsBuilt) {
  struct Case {
    const char* what;
    std::string text;
    const char* file;
  };
  // The count and the palette may come from different content parts, so their mismatch shows only
  // in the combined row. The first case has 2 colours for 3 blocks in one template; the others
  // override just one of the two fields, and the message must then name the level file.
  const Case cases[] = {
      {"row template, palette first", R"({"name": "Row", "components": [{"type": "BlockRow",
           "fields": {"blockColors": ["#FF0000", "#00FF00"], "blocksCount": 3, "blocksHP": [1],
           "blockPrefab": {"template": "templates/blocks/Block"}}}]})",
       "templates/blocks/ShortRow.json"},
      {"level raises the count", R"({"name": "Level_05", "components": [{"type": "CustomLevel"}],
           "children": [{"template": "templates/blocks/BlockRow", "name": "Wall",
                         "overrides": [{"path": "", "component": "BlockRow",
                                        "fields": {"blocksCount": 7}}]}]})",
       "levels/Level_05.json"},
      {"level shortens the palette", R"({"name": "Level_06", "children": [{"template":
           "templates/blocks/BlockRow", "name": "Wall", "overrides": [{"path": "",
           "component": "BlockRow", "fields": {"blockColors": ["#FF0000"]}}]}]})",
       "levels/Level_06.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops what earlier cases logged, as the check below expects exactly one line.
    log.Clear();
    // Loading has to succeed here: the refusal belongs to Instantiate, which returns null and logs
    // instead of throwing.
    std::unique_ptr<platform::Template> t = TemplateFromText(c.text, c.file);
    // Counted after loading and right before the attempt, so the difference shows just what the
    // refused copy left behind.
    int before = 0;
    engine().ForEachObject(true, [&](platform::SceneObject&) { ++before; });
    EXPECT_EQ(platform::Instantiate(*t), nullptr);
    int after = 0;
    engine().ForEachObject(true, [&](platform::SceneObject&) { ++after; });
    EXPECT_EQ(after, before);
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& message = log.lines()[0].message;
    EXPECT_NE(message.find(c.file), std::string::npos) << message;
    EXPECT_NE(message.find("blockColors"), std::string::npos) << message;
  }
}

// A row whose fields were never written (made in code) is refused at creation: no blocks.
TEST_F(BlockRowTest, AnUnwrittenRowMakesNoBlocks) {
  platform::SceneObject* o = engine().CreateObject("CodeRow");
  // Inactive while it is set up, so the row is built when it is activated, with the count of 3
  // already written but no hit points or palette.
  o->SetActive(false);
  BlockRow* row = o->AddComponent<BlockRow>();
  row->blocksCount = 3;
  o->SetActive(true);
  // The component still exists after the refusal, so it can be asked for its blocks; the list is
  // empty rather than partly filled.
  EXPECT_TRUE(row->blocks().empty());
  EXPECT_TRUE(log.Contains(platform::LogType::Error, "BlockRow 'CodeRow'"));
}

}  // namespace
}  // namespace crowd_test
