// The shipped MenuExample scene driven by taps: buttons switch menus with their transitions,
// presses during a transition land on the blocker, and the invisible-mode toggle.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/content/scene_loader.h"
#include "platform/display/screen.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/queued_input_source.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "support/scratch_folder.h"
#include "toolkit/menus/body.h"
#include "toolkit/menus/menu_manager.h"

namespace menus_test {
namespace {

namespace Menus = VantoraTools::Menus;
using States = Menus::Menu::States;

// Plays the scene as a user would: taps become queued pointer events, the engine takes them in as
// it steps, and the tests then read the menus' states.
class MenuExampleTest : public ::testing::Test {
 protected:
  // At this rate the 40 frames stepped after a tap make about 0.67 s, which has to outlast the
  // transitions of the example.
  static constexpr float kFrame = 1.0f / 60.0f;
  // Button centres, in fractions of the screen from the lower left.
  static constexpr float kUpperButton = 810.0f / 1920.0f;
  static constexpr float kLowerButton = 580.0f / 1920.0f;
  static constexpr float kInvisibleToggle = 180.0f / 1920.0f;

  MenuExampleTest()
      : dataDir(test_support::ScratchFolder("menu_example")),
        engine(
            platform::EngineConfig{dataDir, std::filesystem::path(THRONG_SOURCE_DIR) / "assets"}) {
    platform::RegisterContentScenes(engine);
    auto source = std::make_unique<platform::QueuedInputSource>();
    // The plain pointer is taken before ownership moves to the engine's input, so it is good only
    // as long as the engine keeps this source.
    finger = source.get();
    engine.input().SetSource(std::move(source));
  }
  ~MenuExampleTest() override {
    // Members are destroyed after this body, so the engine is shut down by hand before the folder
    // it was given is deleted.
    engine.Shutdown();
    std::filesystem::remove_all(dataDir);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  }
  // Press and release fall in separate frames, so a tap costs two steps and a check right after it
  // sees a transition barely begun. On a screen 1920 high, kUpperButton gives y = 810; x is the
  // middle of the width.
  void Tap(float y) {
    const glm::vec2 at(0.5f * static_cast<float>(engine.screen().width),
                       y * static_cast<float>(engine.screen().height));
    finger->Push(platform::PointerEventKind::Down, 0, at);
    Step();
    finger->Push(platform::PointerEventKind::Up, 0, at);
    Step();
  }
  // Follows both pointers unchecked, so the scene must be loaded and the id must belong to one of
  // its menus.
  Menus::Menu& MenuNamed(const char* id) { return *Menus::MenuManager::Instance()->GetMenu(id); }

  // Declared before the engine because the engine's configuration reads it, and members are
  // initialised in the order of declaration.
  std::filesystem::path dataDir;
  platform::Engine engine;
  platform::LogCapture log;
  platform::QueuedInputSource* finger = nullptr;
};

TEST_F(MenuExampleTest, ButtonsSwitchMenusWithTheirTransitions) {
  ASSERT_NE(engine.scenes().LoadScene("MenuExample"), nullptr);
  Step();
  Menus::MenuManager* manager = Menus::MenuManager::Instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->MenusAsList().size(), 3u);
  Menus::Menu& main = MenuNamed("MainMenu");
  Menus::Menu& options = MenuNamed("OptionsMenu");
  Menus::Menu& shop = MenuNamed("ShopMenu");
  EXPECT_EQ(main.State(), States::Show) << "the example opens on the main menu's pop";
  // A scale still below 1 shows the pop under way and not already finished.
  EXPECT_LT(main.Body()->transform().localScale().x, 1.0f);
  Step(40);
  EXPECT_EQ(main.State(), States::Shown);
  EXPECT_FALSE(manager->IsBlocked());

  Tap(kUpperButton);  // OPTIONS
  // Both menus change at once: the old one is still hiding while the new one is showing.
  EXPECT_EQ(main.State(), States::Hide);
  EXPECT_EQ(options.State(), States::Show);
  EXPECT_TRUE(manager->IsBlocked());
  // The same spot opens the shop further down, once the options menu is shown, so a shop still
  // hidden here means the press did not get through.
  Tap(kLowerButton);  // a press during the change lands on the blocker
  EXPECT_EQ(shop.State(), States::Hidden);
  Step(40);
  EXPECT_EQ(options.State(), States::Shown);
  EXPECT_EQ(main.State(), States::Hidden);
  EXPECT_EQ(main.Body()->CanvasGroup()->alpha, 1.0f) << "back at its fade-out's start";

  Tap(kLowerButton);  // SHOP: slides up from one body height below
  EXPECT_EQ(shop.State(), States::Show);
  // Two frames into the slide the body is still more than 1000 units below its resting place.
  EXPECT_LT(shop.Body()->RectTransform()->anchoredPosition().y, -1000.0f);
  Step(40);
  EXPECT_EQ(shop.State(), States::Shown);
  EXPECT_EQ(shop.Body()->RectTransform()->anchoredPosition(), glm::vec2(0));

  Tap(kUpperButton);  // BACK to the main menu
  Step(40);
  EXPECT_EQ(main.State(), States::Shown);
  EXPECT_EQ(shop.State(), States::Hidden);
  EXPECT_EQ(shop.Body()->RectTransform()->anchoredPosition(), glm::vec2(0))
      << "a hidden menu rests at its slide-down's start";
  EXPECT_FALSE(manager->IsBlocked());

  Tap(kInvisibleToggle);
  EXPECT_TRUE(manager->InvisibleMode());
  // Invisible mode works through the separate override group, so the menu vanishes from view yet
  // keeps its Shown state.
  EXPECT_EQ(main.overrideCanvasGroup->alpha, 0.0f);
  EXPECT_EQ(main.State(), States::Shown);
  Tap(kInvisibleToggle);
  EXPECT_EQ(main.overrideCanvasGroup->alpha, 1.0f);
  EXPECT_EQ(log.Count(platform::LogType::Error), 0);
}

TEST_F(MenuExampleTest, MenusAnimateWhileTheGameIsPaused) {
  ASSERT_NE(engine.scenes().LoadScene("MenuExample"), nullptr);
  // With a time scale of 0 scaled time stands still, so the menus reach Shown only if their
  // transitions run on unscaled time.
  engine.clock().timeScale = 0;
  Step(40);
  EXPECT_EQ(MenuNamed("MainMenu").State(), States::Shown);
  Tap(kUpperButton);
  Step(40);
  EXPECT_EQ(MenuNamed("OptionsMenu").State(), States::Shown);
}

}  // namespace
}  // namespace menus_test
