// The menu manager: start-up registration and the blocker, lookups, bulk hiding, the block
// counter, invisible mode and the transition registry.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "platform/scene/routine_runner.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"

namespace menus_test {
namespace {

using States = Menus::Menu::States;

// The menus are created so that hierarchy order is First, Group/Nested, Last. One starts shown,
// one sits under an inactive parent and one starts hidden, so a single start covers all three
// paths.
TEST_F(MenuTest, StartUpRegistersEveryMenuInHierarchyOrderAndMakesTheBlocker) {
  JournalMenu& first = AddMenu("First", true);
  platform::SceneObject* group = engine.CreateObject("Group");
  group->transform().SetParent(&managerObject->transform(), false);
  // The group is switched off before the manager starts, so a search that skipped inactive objects
  // would find two menus instead of three.
  group->SetActive(false);
  JournalMenu& nested = AddMenu("Nested", false, true, true, &group->transform());
  JournalMenu& last = AddMenu("Last");
  // An offset other than zero makes the start-up move to the origin visible; a menu already at the
  // origin would prove nothing.
  last.GetComponent<platform::RectTransform>()->SetAnchoredPosition({40, 50});
  Menus::MenuManager& m = Start();

  ASSERT_EQ(m.MenusAsList().size(), 3u);
  EXPECT_EQ(m.MenusAsList()[0].get(), &first);
  EXPECT_EQ(m.MenusAsList()[1].get(), &nested) << "a menu under an inactive object is registered";
  EXPECT_EQ(m.MenusAsList()[2].get(), &last);
  EXPECT_EQ(m.Menus().at("Nested").get(), &nested);
  EXPECT_EQ(first.State(), States::Shown);
  EXPECT_TRUE(first.gameObject().activeSelf());
  EXPECT_EQ(last.State(), States::Hidden);
  EXPECT_FALSE(last.gameObject().activeSelf());
  EXPECT_EQ(last.GetComponent<platform::RectTransform>()->anchoredPosition(), glm::vec2(0));
  // The menu that starts shown goes through the full show sequence during start-up, so code in
  // those hooks runs before any explicit Show.
  EXPECT_EQ(journal, (Strings{"First OnShowStart", "First OnShowStartEvent", "First OnShowEnd",
                              "First OnShowEndEvent"}))
      << "hidden menus raise no hooks at start-up";

  platform::SceneObject* blocker = m.Blocker();
  ASSERT_NE(blocker, nullptr);
  EXPECT_EQ(blocker->name(), "Blocker");
  EXPECT_EQ(blocker->transform().parent(), &managerObject->transform());
  // The block count starts at 0, so the blocker exists but stays inactive until the first Block.
  EXPECT_FALSE(blocker->activeSelf());
  auto* canvas = blocker->GetComponent<platform::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingOrder, 999999);
  EXPECT_EQ(canvas->renderMode, platform::RenderMode::ScreenSpaceOverlay);
  EXPECT_NE(blocker->GetComponent<platform::GraphicRaycaster>(), nullptr);
  auto* image = blocker->GetComponent<platform::Image>();
  ASSERT_NE(image, nullptr);
  // The image is fully transparent but still a raycast target: it swallows presses without
  // changing what the player sees.
  EXPECT_EQ(image->color, platform::Color(0, 0, 0, 0));
  EXPECT_TRUE(image->raycastTarget);
}

TEST_F(MenuTest, TheActiveBlockerCatchesPressesOverEveryMenu) {
  JournalMenu& main = AddMenu("Main", true);
  // The body gets an image so that it can be hit itself. Without one, the second raycast would
  // have no menu to find once the blocker is gone.
  main.Body()->gameObject().AddComponent<platform::Image>();
  Menus::MenuManager& m = Start();
  Step();
  m.Block();
  Step();
  std::vector<platform::RaycastResult> hits;
  auto* system = engine.CreateObject("EventSystem")->AddComponent<platform::EventSystem>();
  system->RaycastAll({540, 960}, hits);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().gameObject.get(), m.Blocker());
  m.Unblock();
  // The list is emptied so that the blocker hit from the first cast cannot be mistaken for a
  // result of the second.
  hits.clear();
  system->RaycastAll({540, 960}, hits);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().gameObject.get(), &main.Body()->gameObject());
}

TEST_F(MenuTest, LookupsByIdAndByKind) {
  AddMenu("A");
  // B and C are of the same kind, which makes the lookup by kind ambiguous; registration order
  // decides it in favour of B.
  OtherMenu& b = AddMenu<OtherMenu>("B");
  AddMenu<OtherMenu>("C");
  Menus::MenuManager& m = Start();
  EXPECT_EQ(m.GetMenu("B"), &b);
  EXPECT_EQ(m.GetMenu<OtherMenu>(), &b) << "the first registered of its kind";
  // Counted before the failing lookup below, so it shows that successful lookups by id and by kind
  // log no error.
  EXPECT_EQ(log.Count(platform::LogType::Error), 0);
  EXPECT_EQ(m.GetMenu("Missing"), nullptr);
  EXPECT_TRUE(log.Contains(platform::LogType::Error, "Unable to find menu Missing!"));
  // A registered JournalMenu is not an Unused, so the lookup has to match the requested type
  // itself and may not settle for its base.
  struct Unused : JournalMenu {};
  // The error about the missing id is dropped here, so the line count below belongs to the lookup
  // by kind alone.
  log.Clear();
  EXPECT_EQ(m.GetMenu<Unused>(), nullptr);
  EXPECT_EQ(log.lines().size(), 0u) << "no log for a kind without menus";

  // Removal has to take the menu out of both the id lookup and the list, which goes from three
  // entries to two.
  m.RemoveMenu(b);
  EXPECT_EQ(m.GetMenu("B"), nullptr);
  EXPECT_EQ(m.MenusAsList().size(), 2u);
}

TEST_F(MenuTest, ASecondMenuWithARegisteredIdIsRefused) {
  JournalMenu& first = AddMenu("Same", true);
  // The second menu hangs under its own group so that the two have different paths, and the error
  // can tell them apart although their ids are equal.
  platform::SceneObject* group = engine.CreateObject("Group");
  group->transform().SetParent(&managerObject->transform(), false);
  JournalMenu& second = AddMenu("Same", true, true, true, &group->transform());
  Menus::MenuManager& m = Start();
  EXPECT_EQ(m.MenusAsList().size(), 1u);
  EXPECT_EQ(m.GetMenu("Same"), &first);
  // It was asked to start shown, yet a refused menu is not initialised at all, so it is neither
  // shown nor hidden by the manager.
  EXPECT_EQ(second.State(), States::NotInit) << "the refused menu is left as it was";
  EXPECT_TRUE(log.Contains(platform::LogType::Error,
                           "the menu id \"Same\" of MenuManager/Group/Same is already registered "
                           "by MenuManager/Same"));
}

// The count goes 2, 1, 0 and then stays at 0 for the surplus Unblock. If it went to -1, the next
// Block would only bring it back to 0 and leave the screen open to presses.
TEST_F(MenuTest, BlockIsACounter) {
  Menus::MenuManager& m = Start();
  m.Block();
  m.Block();
  m.Unblock();
  EXPECT_TRUE(m.IsBlocked());
  EXPECT_TRUE(BlockerActive()) << "one request is still outstanding";
  m.Unblock();
  EXPECT_FALSE(m.IsBlocked());
  EXPECT_FALSE(BlockerActive());
  m.Unblock();
  EXPECT_EQ(m.BlockCount(), 0) << "an Unblock at 0 stays at 0";
  for (int i = 0; i < 5; ++i) m.Block();
  // Passing true drops all five outstanding requests in one call instead of taking off one.
  m.Unblock(true);
  EXPECT_EQ(m.BlockCount(), 0);
  EXPECT_FALSE(BlockerActive());
}

TEST_F(MenuTest, HideAllMenusCallsBackOnceAfterTheLastHide) {
  JournalMenu& a = AddMenu("A", true);
  JournalMenu& b = AddMenu("B", true);
  AddMenu("C");
  b.transitionOut = &fadeOut;
  a.transitionOut = &slideIn;
  // A's hide is shortened to 0.1 s so that it ends clearly before B's. Frames are 0.02 s, so six
  // of them make 0.12 s, when A is done and B is not.
  slideIn._duration = 0.1f;
  Menus::MenuManager& m = Start();
  int calls = 0;
  m.HideAllMenus([&] { ++calls; });
  EXPECT_EQ(a.State(), States::Hide);
  EXPECT_EQ(b.State(), States::Hide);
  // One block for each running hide; C was hidden already and adds none.
  EXPECT_EQ(m.BlockCount(), 2);
  Step(6);
  EXPECT_EQ(a.State(), States::Hidden);
  EXPECT_EQ(calls, 0) << "B is still hiding";
  Step(6);
  EXPECT_EQ(b.State(), States::Hidden);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(m.IsBlocked());
  // Further frames show that the callback is not repeated after the last hide has ended.
  Step(10);
  EXPECT_EQ(calls, 1);
}

TEST_F(MenuTest, HideAllMenusWithNothingShownNeverCallsBack) {
  AddMenu("A");
  Menus::MenuManager& m = Start();
  int calls = 0;
  m.HideAllMenus([&] { ++calls; });
  // With no hide started there is no last hide to trigger the callback, so a caller must not wait
  // for it.
  Step(20);
  EXPECT_EQ(calls, 0);
}

TEST_F(MenuTest, HideAllMenusNeverCallsBackWhenAHideIsCutShortByAShow) {
  JournalMenu& a = AddMenu("A", true);
  JournalMenu& b = AddMenu("B", true);
  a.transitionOut = &fadeOut;
  b.transitionOut = &fadeOut;
  a.transitionIn = &fadeIn;
  Menus::MenuManager& m = Start();
  int calls = 0;
  m.HideAllMenus([&] { ++calls; });
  Step(3);
  // The show drops A's unfinished hide together with its end step. The set of hides is then never
  // complete, and B ending later does not make up for it.
  a.Show();
  EXPECT_EQ(m.BlockCount(), 2) << "A's hide released its block, A's show holds one, B's hide one";
  Step(20);
  EXPECT_EQ(a.State(), States::Shown);
  EXPECT_EQ(b.State(), States::Hidden);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(m.IsBlocked());
  EXPECT_FALSE(BlockerActive());
}

TEST_F(MenuTest, HideAllMenusImmediatelyHidesShownAndShowingMenus) {
  JournalMenu& a = AddMenu("A", true);
  JournalMenu& b = AddMenu("B");
  b.transitionIn = &fadeIn;
  Menus::MenuManager& m = Start();
  // No frame passes after this, so B is still in the middle of its show when everything is hidden.
  b.Show();
  m.HideAllMenusImmediately();
  EXPECT_EQ(a.State(), States::Hidden);
  EXPECT_EQ(b.State(), States::Hidden);
  EXPECT_TRUE(m.DisplayedMenus().empty());
  EXPECT_EQ(m.HiddenOrAlmostMenus().size(), 2u);
}

TEST_F(MenuTest, InvisibleModeTouchesListedMenusOnlyAndOnlyOnChange) {
  JournalMenu& listed = AddMenu("Listed", true);
  JournalMenu& unlisted = AddMenu("Unlisted", true, true, false);
  JournalMenu& without = AddMenu("Without", true, false);
  Menus::MenuManager& m = Start();

  // Only the menu that has MenuVisibility and is listed reacts; each of the other two lacks one of
  // these conditions.
  m.SetInvisibleMode(true);
  EXPECT_TRUE(listed.InvisibleMode());
  EXPECT_EQ(listed.overrideCanvasGroup->alpha, 0.0f);
  EXPECT_EQ(listed.State(), States::Shown) << "state and activation stay";
  EXPECT_TRUE(listed.gameObject().activeSelf());
  EXPECT_FALSE(unlisted.InvisibleMode());
  EXPECT_EQ(unlisted.overrideCanvasGroup->alpha, 1.0f);
  EXPECT_FALSE(without.InvisibleMode()) << "a menu without MenuVisibility stays out of it";

  // The value 0.5 is a marker: applying invisible mode again would overwrite it with 0, so its
  // survival shows that the repeated call did nothing.
  listed.overrideCanvasGroup->alpha = 0.5f;
  m.SetInvisibleMode(true);
  EXPECT_EQ(listed.overrideCanvasGroup->alpha, 0.5f) << "setting the current value touches nothing";
  m.SetInvisibleMode(false);
  EXPECT_EQ(listed.overrideCanvasGroup->alpha, 1.0f);
  EXPECT_FALSE(m.InvisibleMode());

  listed.overrideCanvasGroup = nullptr;
  listed.SetInvisibleMode(true);
  EXPECT_TRUE(listed.InvisibleMode()) << "without a group only the flag is stored";
}

TEST_F(MenuTest, ANewerTransitionStopsTheRecordedOne) {
  JournalMenu& a = AddMenu("A");
  Menus::MenuManager& m = Start();
  int first = 0, second = 0;
  // Play is called on the transition directly, not through Show. The manager still records the
  // routine, which is what lets the next Play find and stop it.
  fadeIn.Play(a, [&] { ++first; });
  EXPECT_TRUE(m.IsTransitionRunning(a));
  Step(3);
  slideIn.Play(a, [&] { ++second; });
  Step(20);
  EXPECT_EQ(first, 0) << "the stopped routine's end step never runs";
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(m.IsTransitionRunning(a));
  m.StopTransition(a);  // an ended routine: harmless
  m.StopTransition(a);  // nothing recorded: nothing happens
}

// The block taken by a transition goes when the transition is stopped before its end, however
// it is stopped.
struct StopCase {
  // Becomes the suffix of the generated test name, so it must be unique in the suite and hold only
  // letters, digits and underscores.
  const char* name;
  // Takes the fixture as well as the menu, because the ways to stop need the manager, its object
  // or the fade that is playing.
  std::function<void(MenuTest&, Menus::Menu&)> stop;
};

class StoppedTransitionTest : public MenuTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StoppedTransitionTest, LeavesNoBlockBehind) {
  JournalMenu& a = AddMenu("A");
  a.transitionIn = &fadeIn;
  Menus::MenuManager& m = Start();
  bool called = false;
  a.Show([&] { called = true; });
  // Five frames are 0.1 s, which is still inside the fade, so there is a routine to stop and a
  // block to release.
  Step(5);
  ASSERT_TRUE(m.IsBlocked());
  GetParam().stop(*this, a);
  // Checked before another frame runs: the block has to go with the stop itself, not on a later
  // update.
  EXPECT_EQ(m.BlockCount(), 0);
  EXPECT_FALSE(BlockerActive());
  // Long enough for the fade to have ended had it kept running, so a late callback or a second
  // release would show up.
  Step(20);
  EXPECT_FALSE(called) << "the end step of a stopped transition never runs";
  EXPECT_EQ(m.BlockCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, StoppedTransitionTest,
    ::testing::Values(
        StopCase{"StopTransition",
                 [](MenuTest& t, Menus::Menu& menu) { t.manager->StopTransition(menu); }},
        StopCase{"SetToFrom", [](MenuTest& t, Menus::Menu& menu) { t.fadeIn.SetToFrom(menu); }},
        StopCase{"SetToTo", [](MenuTest& t, Menus::Menu& menu) { t.fadeIn.SetToTo(menu); }},
        StopCase{"ManagerDeactivated",
                 [](MenuTest& t, Menus::Menu&) {
                   // Deactivation ends the routines the manager runs. The object is switched on
                   // again at once so that a routine that had survived would go on and be noticed
                   // in the later frames.
                   t.managerObject->SetActive(false);
                   t.managerObject->SetActive(true);
                 }}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST_F(MenuTest, AMenuDestroyedMidTransitionReleasesItsBlockAtTheEnd) {
  JournalMenu& a = AddMenu("A");
  a.transitionIn = &fadeIn;
  Menus::MenuManager& m = Start();
  a.Show();
  Step(2);
  engine.Destroy(&a.gameObject());
  Step(20);
  EXPECT_FALSE(m.IsBlocked());
  // Nobody called RemoveMenu; destroying the object is enough for the lookup to stop returning it.
  EXPECT_EQ(m.GetMenu("A"), nullptr);
  EXPECT_TRUE(m.ShownOrAlmostMenus().empty());
}

}  // namespace
}  // namespace menus_test
