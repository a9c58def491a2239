/*
 * Builds a menu tree in code: the constructor makes an inactive manager object and sets up the
 * transitions, MakeMenuObject and Wire then add menus, and Start adds the manager and switches the
 * object on. Menus belong before Start, because their registration happens there. Journal menus
 * share the fixture's one journal, so a test can check the order of hooks across menus.
 */
#include "menu_fixture.h"

#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"

namespace menus_test {

MenuTest::MenuTest() {
  managerObject = engine.CreateObject("MenuManager");
  // Keeps the menus added below it inactive until Start, so their fields can be set after
  // AddComponent and before they come to life.
  managerObject->SetActive(false);
  fadeIn._duration = 0.2f;
  fadeOut._duration = 0.2f;
  fadeOut._fromAlpha = 1;
  fadeOut._toAlpha = 0;
  slideIn._duration = 0.2f;
  // Only the start is set; the end stays at its default of (0, 0), the resting place.
  slideIn._from = {0, -1};
}

MenuTest::~MenuTest() = default;

platform::SceneObject* MenuTest::MakeMenuObject(const std::string& name,
                                                platform::Transform* parent) {
  platform::SceneObject* object = engine.CreateObject(name);
  object->transform().SetParent(parent ? parent : &managerObject->transform(), false);
  object->AddComponent<platform::RectTransform>();
  object->AddComponent<platform::Canvas>();
  object->AddComponent<platform::CanvasScaler>();
  object->AddComponent<platform::GraphicRaycaster>();
  return object;
}

void MenuTest::Wire(Menus::Menu& menu, platform::SceneObject& object, bool showAtInit,
                    bool visibility, bool listed) {
  // Menus of another class skip this block and are wired the same way otherwise, but write nothing
  // to the journal.
  if (auto* journaled = dynamic_cast<JournalMenu*>(&menu)) {
    journaled->journal = &journal;
    journaled->OnShowStartEvent.AddListener([journaled] { journaled->Note("OnShowStartEvent"); });
    journaled->OnShowEndEvent.AddListener([journaled] { journaled->Note("OnShowEndEvent"); });
    journaled->OnHideStartEvent.AddListener([journaled] { journaled->Note("OnHideStartEvent"); });
    journaled->OnHideEndEvent.AddListener([journaled] { journaled->Note("OnHideEndEvent"); });
  }
  menu.showAtInit = showAtInit;
  platform::SceneObject* content = engine.CreateObject("Body");
  content->transform().SetParent(&object.transform(), false);
  auto* rect = content->AddComponent<platform::RectTransform>();
  rect->SetSizeDelta({600, 800});
  auto* group = content->AddComponent<platform::CanvasGroup>();
  auto* body = content->AddComponent<Menus::Body>();
  body->rectTransform = rect;
  body->canvasGroup = group;
  menu.body = body;
  menu.overrideCanvasGroup = object.AddComponent<platform::CanvasGroup>();
  if (visibility) object.AddComponent<Menus::MenuVisibility>()->InInvisibleList = listed;
}

Menus::MenuManager& MenuTest::Start() {
  manager = managerObject->AddComponent<Menus::MenuManager>();
  // Activation comes last, so the manager wakes with the menus already below it.
  managerObject->SetActive(true);
  return *manager;
}

}  // namespace menus_test
