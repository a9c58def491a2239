/*
 * Turns each frame's pointer positions and press and release flags into handler calls on scene
 * objects, and passes keyboard input to the selected one. Update gathers the input for Process,
 * which takes each pointer through hit test, enter and exit, press, drag and release, in that
 * order. The steps share the pointer's PointerEventData: what a press stores there decides what
 * later frames drag, release and click. Handlers run in the middle of this and may destroy
 * objects, so targets are kept in handles and read again after calls.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/base/clock.h"
#include "platform/base/installed.h"
#include "platform/input/input.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_input_source.h"

namespace platform {

namespace {

// Enabled event systems in the order they were enabled; the last is current.
std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> systems;
  return systems;
}

constexpr float kMultiClickSeconds = 0.3f;

// Unscaled time keeps the multi-click window the same length when game time is slowed or paused.
float Now(const SceneManager& scenes) {
  return scenes.clock().unscaledTime();
}

// Where an object stands in the depth-first order of all loaded scenes: its scene's place in the
// scene list, then the sibling places on the way down from its root.
int SceneIndex(const SceneManager& scenes, const Scene* scene) {
  const auto& all = scenes.allScenes();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].get() == scene) return static_cast<int>(i);
  // RaycastAll takes a negative index to mean that the scene is not loaded and drops the graphic.
  return -1;
}

int RootIndex(const SceneObject& root) {
  const auto& roots = root.scene()->GetRootGameObjects();
  return static_cast<int>(std::find(roots.begin(), roots.end(), &root) - roots.begin());
}

int Depth(const Transform* t) {
  int depth = 0;
  for (; t->parent(); t = t->parent()) ++depth;
  return depth;
}

// Whether `a` comes before `b` in that order (an ancestor before its descendants).
bool HierarchyBefore(const SceneManager& scenes, const SceneObject& a, const SceneObject& b) {
  const Transform* ta = &a.transform();
  const Transform* tb = &b.transform();
  // The deeper of the two is lifted to the other's depth, so that both can then climb in step
  // until they share a parent.
  int da = Depth(ta), db = Depth(tb);
  while (da > db) ta = ta->parent(), --da;
  while (db > da) tb = tb->parent(), --db;
  // Meeting here means that one object is above the other, or that they are the same. Equal depths
  // give false, as the strict ordering of std::sort needs.
  if (ta == tb) return Depth(&a.transform()) < Depth(&b.transform());
  while (ta->parent() != tb->parent()) ta = ta->parent(), tb = tb->parent();
  if (ta->parent()) return ta->GetSiblingIndex() < tb->GetSiblingIndex();
  const SceneObject& ra = ta->gameObject();
  const SceneObject& rb = tb->gameObject();
  if (ra.scene() != rb.scene())
    return SceneIndex(scenes, ra.scene()) < SceneIndex(scenes, rb.scene());
  return RootIndex(ra) < RootIndex(rb);
}

// The graphic of an object that pointer routing tries: its first active, enabled graphic that
// takes raycasts.
bool FirstRaycastGraphic(const SceneObject& object, const Graphic& graphic) {
  // The kept flag settles the common case. Otherwise an earlier graphic counts only if it takes
  // raycasts now, which the placement cannot know because raycastTarget and its like are read
  // live. Either way an object yields at most one hit.
  if (graphic.placement().firstGraphic) return true;
  for (auto& c : object.components()) {
    if (c.get() == &graphic) return true;
    auto* g = detail::ComponentCast<Graphic>::From(c.get());
    if (g && g->raycastTarget && g->isActiveAndEnabled()) return false;
  }
  return false;
}

// Whether a graphic sits on a screen-space canvas with an enabled raycaster: the cheap test,
// from the graphic's kept placement, that rules out most graphics (world-space labels).
bool OnRaycastCanvas(const Graphic::Placement& place) {
  return place.canvas && place.raycaster && place.raycaster->enabled() &&
         place.rootCanvas->renderMode != RenderMode::WorldSpace;
}

// Call only after OnRaycastCanvas has accepted the graphic, since the canvas and raycaster are
// used here without a null check. The order is written only when the result is true.
bool TakesRaycasts(SceneObject& object, const Graphic& graphic, glm::vec2 point, int& order) {
  const Graphic::Placement& place = graphic.placement();
  // A forward of (0, 0, -1) gives -1 and is refused as reversed; an edge-on graphic gives 0 and is
  // refused too.
  if (place.raycaster->ignoreReversedGraphics &&
      glm::dot(object.transform().forward(), glm::vec3(0, 0, 1)) <= 0.0f)
    return false;
  if (!CanvasGroup::AllowsRaycasts(object)) return false;
  if (!graphic.Raycast(point)) return false;
  order = place.canvas->sortingCanvas()->sortingOrder;
  return true;
}

}  // namespace

EventSystem* EventSystem::current() {
  auto& systems = Systems();
  return systems.empty() ? nullptr : systems.back();
}

void EventSystem::OnEnable() {
  auto& systems = Systems();
  // Erasing first keeps each system in the list once, and enabling it again makes it the current
  // one.
  systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
  systems.push_back(this);
}

void EventSystem::OnDisable() {
  auto& systems = Systems();
  systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
  // The system has already left the list, so a deselect handler that asks for current() gets
  // another system or null.
  SetSelectedGameObject(nullptr);
  pointers_.clear();
}

void EventSystem::Update() {
  // Only the current system routes input, otherwise two enabled systems would both send every
  // event.
  if (!readInput || current() != this) return;
  frameInput_.clear();
  // Without an installed input the list stays empty, and Process still runs to end the touches it
  // was tracking.
  if (const Input* input = Installed<Input>::get()) GatherPointerInput(*input, frameInput_);
  Process(frameInput_);
}

// --- Queries ---

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* data = GetPointerData(pointerId);
  return data && data->pointerEnter;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
  for (auto& s : pointers_)
    if (s->data.pointerId == pointerId) return &s->data;
  return nullptr;
}

void EventSystem::RaycastAll(glm::vec2 point, std::vector<RaycastResult>& results) const {
  results.clear();
  const SceneManager& scenes = gameObject().scenes();
  for (Graphic* g : Graphic::All()) {
    if (!g->raycastTarget || !OnRaycastCanvas(g->placement()) || !g->isActiveAndEnabled()) continue;
    SceneObject& o = g->gameObject();
    // Graphic::All covers every scene manager, while the sort below can only place objects from
    // the loaded scenes of this one.
    if (&o.scenes() != &scenes || SceneIndex(scenes, o.scene()) < 0) continue;
    if (!FirstRaycastGraphic(o, *g)) continue;
    int order = 0;
    if (!TakesRaycasts(o, *g, point, order)) continue;
    RaycastResult& r = results.emplace_back();
    r.gameObject = &o;
    r.graphic = g;
    r.sortingOrder = order;
    r.screenPosition = point;
  }
  // Hierarchy order among the hits (later on top), then sorting order first.
  std::sort(results.begin(), results.end(), [&](const RaycastResult& a, const RaycastResult& b) {
    return HierarchyBefore(scenes, *a.gameObject.get(), *b.gameObject.get());
  });
  // Hits A, B, C in hierarchy order get depths 1, 2, 3. If A's canvas has sorting order 5 and the
  // others 0, the result is A, C, B. Depths are unique, so the second sort has no ties to leave
  // undecided.
  for (size_t i = 0; i < results.size(); ++i) results[i].depth = static_cast<int>(i) + 1;
  std::sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder > b.sortingOrder : a.depth > b.depth;
  });
}

// --- Selection ---

void EventSystem::SetSelectedGameObject(SceneObject* object) {
  if (selecting_) return;  // a select handler asked for another selection: refused
  if (selected_.get() == object) return;
  selecting_ = true;
  BaseEventData data(this);
  SceneObject* old = selected_.get();
  // Cleared before the deselect call and set before the select call, so each handler already sees
  // the new state of the selection.
  selected_.Reset();
  ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
  selected_ = object;
  ExecuteEvents::Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(data); });
  selecting_ = false;
}

// --- Routing ---

EventSystem::PointerState& EventSystem::StateFor(int pointerId) {
  for (auto& s : pointers_)
    if (s->data.pointerId == pointerId) return *s;
  // Each state has its own allocation, so references to it stay valid when the vector grows.
  auto& s = pointers_.emplace_back(std::make_unique<PointerState>());
  s->data.eventSystem = this;
  s->data.pointerId = pointerId;
  return *s;
}

void EventSystem::Process(const std::vector<PointerInput>& pointers) {
  // A handler may destroy this event system; the handle is tested before members are touched
  // again.
  Handle<EventSystem> self(this);
  for (auto& s : pointers_) s->seen = false;
  for (const PointerInput& input : pointers) {
    PointerState& state = StateFor(input.pointerId);
    state.seen = true;
    if (state.isNew) state.data.position = input.position;  // no movement on its first frame
    state.isNew = false;
    ProcessPointer(state, input);
    if (!self) return;
  }
  // A touch that is no longer reported has ended: leave what it was over and forget it.
  for (size_t i = 0; i < pointers_.size();) {
    PointerState& s = *pointers_[i];
    // The default pointer keeps its state even when it is not reported.
    if (s.seen || s.data.pointerId == kDefaultPointerId) {
      ++i;
      continue;
    }
    // With null as the object under the pointer, a lost touch sends pointer up and end drag but no
    // click.
    if (s.data.pointerPress || s.data.pointerDrag) ProcessRelease(s.data, nullptr);
    HandleEnterExit(s.data, nullptr);
    if (!self) return;
    pointers_.erase(pointers_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void EventSystem::ProcessPointer(PointerState& state, const PointerInput& input) {
  PointerEventData& data = state.data;
  // Must come before the position is overwritten, as it measures the movement since the previous
  // frame.
  data.delta = input.position - data.position;
  data.position = input.position;
  data.used = false;
  RaycastAll(input.position, hits_);
  data.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
  hits_.clear();
  SceneObject* over = data.pointerCurrentRaycast.gameObject.get();
  HandleEnterExit(data, over);
  if (input.pressedThisFrame) ProcessPress(data, over);
  // This also runs in the frame of the press. ProcessPress has zeroed the delta, so no OnDrag
  // follows yet, but a handler that turned the threshold off begins its drag at once.
  if (data.pointerPress || data.pointerDrag) ProcessDrag(data);
  if (input.releasedThisFrame) ProcessRelease(data, over);
}

void EventSystem::ProcessPress(PointerEventData& data, SceneObject* over) {
  data.eligibleForClick = true;
  data.delta = glm::vec2(0.0f);
  data.dragging = false;
  // Reset before OnInitializePotentialDrag below, which is where a drag handler can turn it off
  // for this press.
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;

  // Pressing somewhere else drops the selection.
  if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != selected_.get())
    SetSelectedGameObject(nullptr);

  SceneObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // An object that handles only clicks is still recorded as pressed, so that the release can match
  // it.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);

  const float now = Now(gameObject().scenes());
  // The gap is measured from the previous press, not the first: presses on one object at 1.0, 1.2
  // and 1.4 s count 1, 2, 3, and another at 1.8 s starts again at 1.
  if (pressed && pressed == data.lastPress.get() && now - data.clickTime < kMultiClickSeconds)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;
  data.pointerPress = pressed;
  data.rawPointerPress = over;
  data.lastPress = pressed;

  // Looked up separately from the pressed object, so a press on a button inside a draggable list
  // can become a drag of the list.
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  if (SceneObject* drag = data.pointerDrag.get())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  SceneObject* drag = data.pointerDrag.get();
  if (!drag) return;
  if (!data.dragging) {
    // The distance is taken from the press position, not summed over frames. With a threshold of
    // 10, a press at (100, 100) becomes a drag at (106, 108), exactly 10 away, but not at (105,
    // 105).
    const float moved = glm::length(data.position - data.pressPosition);
    if (data.useDragThreshold && moved < static_cast<float>(pixelDragThreshold)) return;
    ExecuteEvents::Execute<IBeginDragHandler>(drag,
                                              [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
    // Dragging something other than what was pressed cancels the press.
    if (SceneObject* pressed = data.pointerPress.get(); pressed && pressed != drag) {
      ExecuteEvents::Execute<IPointerUpHandler>(pressed,
                                                [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
      // Together with the resets below, this keeps the release from sending a second pointer up or
      // a click.
      data.eligibleForClick = false;
      data.pointerPress.Reset();
      data.rawPointerPress.Reset();
    }
  }
  if (data.delta != glm::vec2(0.0f))
    if (SceneObject* target = data.pointerDrag.get())
      ExecuteEvents::Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::ProcessRelease(PointerEventData& data, SceneObject* over) {
  if (SceneObject* pressed = data.pointerPress.get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(pressed,
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // The click needs the handler found now to be the pressed object. Pressing a button's label
    // and releasing over its icon both lead to the button, so it clicks; an object that took the
    // press but handles no clicks never matches.
    SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    if (data.eligibleForClick && data.pointerPress.get() == clickHandler && clickHandler)
      ExecuteEvents::Execute<IPointerClickHandler>(
          clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (SceneObject* drag = data.pointerDrag.get(); drag && data.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  data.eligibleForClick = false;
  data.pointerPress.Reset();
  data.rawPointerPress.Reset();
  data.pointerDrag.Reset();
  data.dragging = false;
}

void EventSystem::HandleEnterExit(PointerEventData& data, SceneObject* newEnter) {
  SceneObject* old = data.pointerEnter.get();
  if (old == newEnter) return;
  // Leave everything above the old object that is not also above the new one, then enter.
  for (Transform* t = old ? &old->transform() : nullptr; t; t = t->parent()) {
    // Stops at the shared ancestor. Going from Panel/A/Label to Panel/B, Label and A are left,
    // then B is entered, and Panel hears nothing.
    if (newEnter && newEnter->transform().IsChildOf(*t)) break;
    ExecuteEvents::Execute<IPointerExitHandler>(
        &t->gameObject(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  }
  // Changed between the two walks: exit handlers still see the old object, enter handlers the new
  // one.
  data.pointerEnter = newEnter;
  for (Transform* t = newEnter ? &newEnter->transform() : nullptr; t; t = t->parent()) {
    if (old && old->transform().IsChildOf(*t)) break;
    ExecuteEvents::Execute<IPointerEnterHandler>(
        &t->gameObject(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
  }
}

// --- Keyboard ---

void EventSystem::SendText(const std::string& characters) {
  // The selection is read at each call, so once a handler drops it, later input no longer reaches
  // that object.
  ExecuteEvents::Execute<ITextInputHandler>(
      selected_.get(), [&](ITextInputHandler& h) { h.OnTextInput(characters); });
}
void EventSystem::SendBackspace() {
  ExecuteEvents::Execute<ITextInputHandler>(selected_.get(),
                                            [&](ITextInputHandler& h) { h.OnBackspace(); });
}
void EventSystem::SendSubmit() {
  ExecuteEvents::Execute<ITextInputHandler>(selected_.get(),
                                            [&](ITextInputHandler& h) { h.OnSubmit(); });
}
void EventSystem::SendCancel() {
  ExecuteEvents::Execute<ITextInputHandler>(selected_.get(),
                                            [&](ITextInputHandler& h) { h.OnCancel(); });
}

// Behaviours have an enabled flag of their own; for other components only the object's active
// state counts.
bool ExecuteEvents::CanReceive(const Component& component) {
  if (const Behaviour* b = component.AsBehaviour()) return b->isActiveAndEnabled();
  return component.gameObject().activeInHierarchy();
}

}  // namespace platform

// Only the two settings are registered; pointer states and the selection exist at run time only.
THRONG_REFLECT(platform::EventSystem, "platform.EventSystem", platform::Behaviour) {
  type.Field("pixelDragThreshold", &platform::EventSystem::pixelDragThreshold)
      .Field("readInput", &platform::EventSystem::readInput);
}
