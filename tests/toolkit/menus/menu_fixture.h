// Shared by the menu tests: an engine with a "MenuManager" object whose menus are built in code
// (each a UI root with a 600 x 800 body carrying a canvas group), menus that write their hooks to a
// journal, and transitions made in code.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "toolkit/menus/body.h"
#include "toolkit/menus/menu.h"
#include "toolkit/menus/menu_manager.h"
#include "toolkit/menus/menu_visibility.h"
#include "toolkit/menus/transitions/fade.h"
#include "toolkit/menus/transitions/move.h"
#include "toolkit/menus/transitions/wait.h"

namespace menus_test {

namespace Menus = VantoraTools::Menus;
namespace Transitions = VantoraTools::Menus::Transitions;
using Strings = std::vector<std::string>;

// Writes "<menu> <hook>" for each hook and authored event it raises.
class JournalMenu : public Menus::Menu {
 public:
  std::vector<std::string>* journal = nullptr;
  void Note(const std::string& what) {
    if (journal) journal->push_back(ID() + " " + what);
  }

 protected:
  void OnShowStart() override { Note("OnShowStart"); }
  void OnShowEnd() override { Note("OnShowEnd"); }
  void OnHideStart() override { Note("OnHideStart"); }
  void OnHideEnd() override { Note("OnHideEnd"); }
};
class OtherMenu : public JournalMenu {};

class MenuTest : public ::testing::Test {
 protected:
  MenuTest();
  ~MenuTest() override;

  // A menu under the manager's object (made before Start). `visibility`: whether it carries a
  // MenuVisibility and whether that lists it.
  template <class M = JournalMenu>
  M& AddMenu(const std::string& name, bool showAtInit = false, bool visibility = true,
             bool listed = true, platform::Transform* parent = nullptr) {
    platform::SceneObject* object = MakeMenuObject(name, parent);
    auto* menu = object->AddComponent<M>();
    Wire(*menu, *object, showAtInit, visibility, listed);
    return *menu;
  }
  // Adds the manager to its object and activates it: registration and the blocker.
  Menus::MenuManager& Start();

  // Callbacks that write to the journal.
  std::function<void()> Note(std::string what) {
    return [this, what] { journal.push_back(what); };
  }
  void Step(int frames = 1, float seconds = 0.02f) {
    for (int i = 0; i < frames; ++i) engine.Step(seconds);
  }
  float Alpha(Menus::Menu& menu) { return menu.Body()->CanvasGroup()->alpha; }
  glm::vec2 Position(Menus::Menu& menu) { return menu.Body()->RectTransform()->anchoredPosition(); }
  glm::vec3 BodyScale(Menus::Menu& menu) { return menu.Body()->transform().localScale(); }
  bool BlockerActive() { return manager->Blocker() && manager->Blocker()->activeSelf(); }

  // Public so that tables of cases can reach them.
 public:
  platform::Engine engine;
  platform::LogCapture log;
  std::vector<std::string> journal;
  platform::SceneObject* managerObject = nullptr;
  Menus::MenuManager* manager = nullptr;

  Transitions::Fade fadeIn;   // 0 -> 1 in 0.2 s
  Transitions::Fade fadeOut;  // 1 -> 0 in 0.2 s
  Transitions::Move slideIn;  // (0, -1) -> (0, 0) in 0.2 s

 private:
  platform::SceneObject* MakeMenuObject(const std::string& name, platform::Transform* parent);
  void Wire(Menus::Menu& menu, platform::SceneObject& object, bool showAtInit, bool visibility,
            bool listed);
};

}  // namespace menus_test
