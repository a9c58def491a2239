// Pointer routing: the topmost receiver under the pointer takes presses and clicks.
#include "platform/ui/event_system.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/queued_input_source.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "ui_test_scene.h"

namespace platform {
namespace {

using testing::UiTestScene;

// Records every pointer event its object receives, into a shared log.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
 public:
  // Must be set before the first event, since the handlers use it unchecked; Stage::Receiver does
  // so.
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(PointerEventData&) override { log->push_back("down " + name()); }
  void OnPointerUp(PointerEventData&) override { log->push_back("up " + name()); }
  void OnPointerClick(PointerEventData&) override { log->push_back("click " + name()); }
};

// A UI and the log its receivers write to.
struct Stage {
  Recorder* Receiver(const std::string& name, Rect at, SceneObject* parent = nullptr) {
    Recorder* r = ui.PlaceWith<Recorder>(name, at, parent);
    // Points into this very Stage, so a Stage must not be copied or moved once it has receivers.
    r->log = &log;
    return r;
  }
  UiTestScene ui;
  std::vector<std::string> log;
};

// Tests use the inherited Stage directly; those that run a table make a new one for each case, so
// that no receiver is left from the case before.
class Routing : public ::testing::Test, public Stage {};

TEST_F(Routing, TopmostReceiverWinsThePress) {
  struct Case {
    const char* name;
    std::function<void(Stage&)> build;
    std::vector<std::string> expected;  // events after a tap at (500, 500)
  };
  // Spans 400 to 600 both ways, so a tap at (500, 500) falls in its middle.
  const Rect area{400, 400, 200, 200};
  const Case cases[] = {
      {"later sibling on top",
       [&](Stage& t) {
         t.Receiver("A", area);
         t.Receiver("B", area);
       },
       {"down B", "up B", "click B"}},
      {"hierarchy order, not the order of making",
       [&](Stage& t) {
         Recorder* first = t.Receiver("A", area);
         t.Receiver("B", area);
         // A was made first, but moving it to the end of its siblings puts it in front.
         first->transform().SetAsLastSibling();
       },
       {"down A", "up A", "click A"}},
      {"a nested receiver under an earlier sibling stays below a later one",
       [&](Stage& t) {
         // Deep sits further down the tree than Late, but its ancestor Early comes before Late.
         // The order where the two branches part decides, not the depth.
         SceneObject* early = t.ui.Place("Early", {0, 0, 1080, 1920});
         t.Receiver("Late", area);
         t.Receiver("Deep", area, t.ui.Place("Inner", {0, 0, 1080, 1920}, early));
       },
       {"down Late", "up Late", "click Late"}},
      {"child over parent",
       [&](Stage& t) {
         Recorder* parent = t.Receiver("Parent", {0, 0, 1080, 1920});
         t.Receiver("Child", {400, 400, 200, 200}, &parent->gameObject());
       },
       {"down Child", "up Child", "click Child"}},
      {"higher sorting order over later hierarchy",
       [&](Stage& t) {
         // Both canvases hold a receiver at the same spot. The sorting order, 10 against 0, is
         // compared before the place in the hierarchy, so the canvas made later loses.
         Canvas* top = t.ui.MakeCanvas("Top", 10);
         t.Receiver("OnTop", area, &top->gameObject());
         Canvas* later = t.ui.MakeCanvas("Later", 0);
         t.Receiver("Below", area, &later->gameObject());
       },
       {"down OnTop", "up OnTop", "click OnTop"}},
      {"not a raycast target",
       [&](Stage& t) {
         t.Receiver("A", area);
         // What the pointer hits is the image on the receiver's object, not the Recorder; once it
         // is no target, the press goes on to A.
         t.Receiver("B", area)->GetComponent<Image>()->raycastTarget = false;
       },
       {"down A", "up A", "click A"}},
      {"group that lets the pointer through",
       [&](Stage& t) {
         t.Receiver("A", area);
         SceneObject* panel = t.ui.Place("Panel", {0, 0, 1080, 1920});
         // The setting on the panel reaches down to B, which has no group of its own.
         panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         t.Receiver("B", area, panel);
       },
       {"down A", "up A", "click A"}},
      {"canvas without a raycaster",
       [&](Stage& t) {
         t.Receiver("A", area);
         // The last argument leaves out the raycaster. A sorting order of 50 does not help then:
         // nothing on this canvas can be hit.
         Canvas* deaf = t.ui.MakeCanvas("Deaf", 50, false);
         t.Receiver("B", area, &deaf->gameObject());
       },
       {"down A", "up A", "click A"}},
      {"inactive object",
       [&](Stage& t) {
         t.Receiver("A", area);
         t.Receiver("B", area)->gameObject().SetActive(false);
       },
       {"down A", "up A", "click A"}},
      {"a plain image on top catches the press",
       [&](Stage& t) {
         t.Receiver("A", area);
         // A fully transparent image still catches the pointer. Cover has no handler, and the
         // press is passed up to parents, not through to A behind it, so the log stays empty.
         t.ui.Place("Cover", area)->AddComponent<Image>()->color = Color::clear();
       },
       {}},
      {"press bubbles to the first handler above the hit",
       [&](Stage& t) {
         Recorder* parent = t.Receiver("Holder", area);
         // The icon's place is relative to Holder: 50 to 150 there is 450 to 550 on the screen, so
         // the tap hits the icon. The icon handles nothing, and the press goes up to Holder.
         t.ui.Place("Icon", {50, 50, 100, 100}, &parent->gameObject())->AddComponent<Image>();
       },
       {"down Holder", "up Holder", "click Holder"}},
      {"outside everything",
       [&](Stage& t) {
         t.Receiver("A", {0, 0, 100, 100});
       },
       {}},
  };
  for (const Case& c : cases) {
    Stage t;
    c.build(t);
    // A tap is a press and a release at the same point, so a receiver that is hit logs down, up
    // and click.
    t.ui.Tap({500, 500});
    EXPECT_EQ(t.log, c.expected) << c.name;
  }
}

// The event system keeps, per graphic, where its canvas and raycaster are: every change to the
// trees between two taps must show in the second tap as it would in a UI built that way.
TEST_F(Routing, ChangesBetweenTapsShowInTheNextTap) {
  // "B" on canvas "Top" (sorting 10) over "A"; "Hidden" on top of both, on a canvas without a
  // raycaster ("Deaf", sorting 50).
  struct Tiers {
    Stage& t;
    SceneObject* b;
    Canvas* top;
    Canvas* deaf;
  };
  struct Case {
    const char* name;
    std::function<void(Tiers&)> change;
    std::vector<std::string> expected;  // events of the tap after the change
  };
  const std::vector<std::string> a{"down A", "up A", "click A"};
  const Case cases[] = {
      {"the top receiver moved under a world-space canvas",
       [](Tiers& s) {
         // Sorted at 20, World would come out in front of A's canvas if order alone decided; it is
         // the world-space mode that keeps B from being hit.
         Canvas* world = s.t.ui.MakeCanvas("World", 20);
         world->renderMode = RenderMode::WorldSpace;
         s.b->transform().SetParent(&world->transform(), false);
       },
       a},
      {"its canvas disabled", [](Tiers& s) { s.top->SetEnabled(false); }, a},
      {"its raycaster destroyed",
       [](Tiers& s) { s.t.ui.engine.DestroyImmediate(s.top->GetComponent<GraphicRaycaster>()); },
       a},
      {"its raycaster disabled",
       [](Tiers& s) { s.top->GetComponent<GraphicRaycaster>()->SetEnabled(false); }, a},
      {"its canvas turned to world space",
       [](Tiers& s) { s.top->renderMode = RenderMode::WorldSpace; }, a},
      {"a raycaster added to the deaf canvas above",
       [](Tiers& s) { s.deaf->gameObject().AddComponent<GraphicRaycaster>(); },
       {"down Hidden", "up Hidden", "click Hidden"}},
      {"its object deactivated", [](Tiers& s) { s.b->SetActive(false); }, a},
      {"its image disabled", [](Tiers& s) { s.b->GetComponent<Image>()->SetEnabled(false); }, a},
      {"its image no target, a second image after it",
       [](Tiers& s) {
         // The first image stops being a target and the new one takes over, so the event system
         // has to follow more than one graphic on the same object.
         s.b->GetComponent<Image>()->raycastTarget = false;
         s.b->AddComponent<Image>();
       },
       {"down B", "up B", "click B"}},
      {"a nested canvas on it sorted below",
       [](Tiers& s) {
         // The nested canvas takes B out of Top's order of 10 and puts it at -5, behind A. Without
         // overrideSorting the order of its own would not count. It also gets its own raycaster,
         // so that B loses by its order and not because its canvas cannot be hit.
         Canvas* nested = s.b->AddComponent<Canvas>();
         nested->overrideSorting = true;
         nested->sortingOrder = -5;
         s.b->AddComponent<GraphicRaycaster>();
       },
       a},
  };
  const Rect area{400, 400, 200, 200};
  for (const Case& c : cases) {
    Stage t;
    t.Receiver("A", area);
    Canvas* top = t.ui.MakeCanvas("Top", 10);
    Recorder* b = t.Receiver("B", area, &top->gameObject());
    Canvas* deaf = t.ui.MakeCanvas("Deaf", 50, false);
    t.Receiver("Hidden", area, &deaf->gameObject());
    // The tap before the change makes the event system store where each graphic's canvas and
    // raycaster are. Without it the second tap would start with nothing stored, and stale data
    // would go unnoticed.
    t.ui.Tap({500, 500});
    EXPECT_EQ(t.log, (std::vector<std::string>{"down B", "up B", "click B"})) << c.name;
    // Drops the first tap's events so that only those after the change are compared.
    t.log.clear();
    Tiers tiers{t, &b->gameObject(), top, deaf};
    c.change(tiers);
    t.ui.Tap({500, 500});
    EXPECT_EQ(t.log, c.expected) << c.name;
  }
}

TEST_F(Routing, ClickNeedsTheReleaseOverThePressedObject) {
  Receiver("A", {0, 0, 100, 100});
  Receiver("B", {200, 0, 100, 100});
  ui.Press({50, 50});
  ui.Move({250, 50});
  ui.Release({250, 50});
  // A took the press, so A gets the release as well, though the pointer is over B by then; B hears
  // nothing, and there is no click.
  EXPECT_EQ(log, (std::vector<std::string>{"down A", "up A"}));
  log.clear();
  ui.Press({50, 50});
  // Moving within the pressed object does not cancel the click.
  ui.Move({60, 40});
  ui.Release({60, 40});
  EXPECT_EQ(log, (std::vector<std::string>{"down A", "up A", "click A"}));
}

TEST_F(Routing, ButtonsAndCanvasGroupsDecideWhetherAClickCounts) {
  struct Case {
    const char* name;
    bool interactable, groupInteractable, groupBlocks;
    int clicks;
    bool over;
  };
  // Two questions are kept apart: whether the click counts and whether the pointer is over the UI.
  // A button that may not be used still covers what lies behind it; only a group that lets the
  // pointer through makes both answers no.
  const Case cases[] = {
      {"plain", true, true, true, 1, true},
      {"not interactable still catches the pointer", false, true, true, 0, true},
      {"group forbids interaction", true, false, true, 0, true},
      {"group lets the pointer through", true, true, false, 0, false},
  };
  for (const Case& c : cases) {
    UiTestScene scene;
    SceneObject* panel = scene.Place("Panel", {0, 0, 1080, 1920});
    // A group two levels up: panel > row > button.
    auto* group = panel->AddComponent<CanvasGroup>();
    group->interactable = c.groupInteractable;
    group->blocksRaycasts = c.groupBlocks;
    SceneObject* row = scene.Place("Row", {0, 0, 1080, 300}, panel);
    auto* button = scene.PlaceWith<Button>("Button", {100, 100, 200, 100}, row);
    button->interactable = c.interactable;
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Panel and row both start at (0, 0), so the button covers 100 to 300 by 100 to 200 on the
    // screen, and the tap lands on it.
    scene.Tap({150, 150});
    EXPECT_EQ(clicks, c.clicks) << c.name;
    // Asked straight after the tap, as a touch is still known on the frame it lifts.
    EXPECT_EQ(scene.events->IsPointerOverGameObject(0), c.over) << c.name;
  }
}

TEST_F(Routing, PointerOverUiForTheDefaultPointerAndTouches) {
  Receiver("A", {0, 0, 100, 100});
  ui.Route({EventSystem::kDefaultPointerId, {50, 50}, false, false});
  EXPECT_TRUE(ui.events->IsPointerOverGameObject());
  // The default pointer and touch 0 are tracked apart, so one being over A says nothing about the
  // other.
  EXPECT_FALSE(ui.events->IsPointerOverGameObject(0));  // no touch yet
  ui.Route({EventSystem::kDefaultPointerId, {500, 500}, false, false});
  EXPECT_FALSE(ui.events->IsPointerOverGameObject());

  ui.Press({50, 50}, 0);
  EXPECT_TRUE(ui.events->IsPointerOverGameObject(0));
  ui.Release({50, 50}, 0);
  EXPECT_TRUE(ui.events->IsPointerOverGameObject(0));  // still, on the frame it lifted
  // A frame without the touch is what drops its data, after which GetPointerData returns null.
  ui.Idle();
  EXPECT_FALSE(ui.events->IsPointerOverGameObject(0));
  EXPECT_EQ(ui.events->GetPointerData(0), nullptr);
}

TEST_F(Routing, ATouchThatVanishesWhilePressedEndsWithoutAClick) {
  Receiver("A", {0, 0, 100, 100});
  ui.Press({50, 50});
  // The touch is missing from this frame without having been released. The event system must still
  // send the release, or A would stay pressed, but it counts no click.
  ui.Idle();
  EXPECT_EQ(log, (std::vector<std::string>{"down A", "up A"}));
}

TEST_F(Routing, DestroyingTheReceiverInItsOwnHandlerIsSafe) {
  auto* button = ui.PlaceWith<Button>("Button", {0, 0, 100, 100});
  Engine& engine = ui.engine;
  // The button is destroyed while the event system is still inside the call to its click handler,
  // so neither the rest of that tap nor the next frame may use the object again.
  button->onClick.AddListener([&] { engine.DestroyImmediate(&button->gameObject()); });
  ui.Tap({50, 50});
  ui.Idle();
  EXPECT_FALSE(ui.events->IsPointerOverGameObject(0));
}

TEST_F(Routing, TheEventSystemRoutesTheEnginesInputEachFrame) {
  // Has the event system take its pointers from the engine's input; the other tests hand them over
  // through the scene's helpers.
  ui.events->readInput = true;
  auto* button = ui.PlaceWith<Button>("Button", {0, 0, 100, 100});
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  auto source = std::make_unique<QueuedInputSource>();
  // The engine's input takes ownership of the source below, so a plain pointer is kept for pushing
  // events; it is good only as long as the input holds that source.
  QueuedInputSource* queue = source.get();
  ui.engine.input().SetSource(std::move(source));

  queue->Push(PointerEventKind::Down, 0, {50, 50});
  ui.engine.Step(0.02f);
  EXPECT_TRUE(ui.events->IsPointerOverGameObject(0));
  EXPECT_TRUE(ui.events->IsPointerOverGameObject());  // the primary pointer follows the finger
  // Down and up arrive in separate frames, so the event system has to remember the pressed object
  // from one Step to the next.
  queue->Push(PointerEventKind::Up, 0, {50, 50});
  ui.engine.Step(0.02f);
  EXPECT_EQ(clicks, 1);
  // An empty frame after the release, with which the lifted touch is forgotten.
  ui.engine.Step(0.02f);
  EXPECT_FALSE(ui.events->IsPointerOverGameObject(0));

  // A press that starts off the button and ends on it is no click.
  queue->Push(PointerEventKind::Down, 0, {500, 500});
  ui.engine.Step(0.02f);
  queue->Push(PointerEventKind::Move, 0, {50, 50});
  ui.engine.Step(0.02f);
  queue->Push(PointerEventKind::Up, 0, {50, 50});
  ui.engine.Step(0.02f);
  // The press at (500, 500) hit nothing, so the release over the button has no pressed object to
  // match, and the count stays at 1.
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace platform
