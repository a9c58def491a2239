// A steady UI (nothing created, nothing changing) costs no heap allocation per frame: canvas
// refresh, layout, rectangle checks and pointer routing included.
#include <gtest/gtest.h>

#include "../support/allocation_counter.h"
#include "platform/base/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/text.h"
#include "ui_test_scene.h"

namespace platform {
namespace {

TEST(UiSteadyFrameTest, NoHeapAllocation) {
  Log::SetEcho(false);
  {
    testing::UiTestScene ui;
    ui.events->readInput = true;  // routes the engine's (empty) input every frame
    SceneObject* panel = ui.Place("Panel", {0, 0, 1080, 1920});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {200, 100};
    for (int i = 0; i < 40; ++i) {
      auto* button = ui.PlaceWith<Button>("Button", {0, 0, 10, 10}, panel);
      button->onClick.AddListener([] {});
      ui.Place("Label", {0, 0, 10, 10}, &button->gameObject())->AddComponent<Text>()->text =
          "<b>Go</b>";
    }
    for (int i = 0; i < 10; ++i) ui.engine.Step(0.02f);  // settle
    const uint64_t before = testing::AllocationCount();
    for (int i = 0; i < 100; ++i) ui.engine.Step(0.016f);
    EXPECT_EQ(testing::AllocationCount() - before, 0u);
  }
  Log::SetEcho(true);
}

}  // namespace
}  // namespace platform
