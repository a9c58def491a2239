// Shared by the debug panel and hand overlay tests: the shipped main scene in a tester build, so
// the "Debug" scene comes on top with its panel and the hand overlay.
#pragma once

#include "game/debug/debug_tool.h"
#include "game/debug/ua_hand.h"
#include "game/main_scene.h"

namespace game_test {

class DebugPanelTest : public MainSceneTest {
 protected:
  void SetUp() override {
    tester = true;
    LoadMain();
    Step(2);  // the "Debug" scene arrives
    ASSERT_NE(DebugTool::instance(), nullptr) << "the tester build has no debug panel";
  }

  DebugTool& tool() { return *DebugTool::instance(); }
  // The hidden button, in the lower-left corner.
  void PressHiddenButton() { Tap(0.03f, 0.03f); }
  void OpenConsole() {
    for (int i = 0; i < DebugTool::kPressesToOpen; ++i) PressHiddenButton();
    ASSERT_TRUE(tool().debugConsole->activeSelf());
  }
};

}  // namespace game_test
